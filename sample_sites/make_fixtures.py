#!/usr/bin/env python3
"""Writes the entry pages that the sample sites serve (sample_sites/fixtures/<site>/...).

The pages mirror the layout of the real metabolome sites: navigation, scripts and a footer
around one large label/value table whose value cells hold the section tables (synonyms,
properties, spectra, pathways, concentrations) as nested tables. Run it again after changing
the data below; the output is deterministic.
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures")

WORDS = ("metabolite pathway enzyme glucose plasma urine serum hepatic renal cytosolic "
         "mitochondrial transporter receptor biosynthesis oxidation reduction conjugation "
         "glycine alanine threonine citrate fumarate succinate lactate carnitine choline "
         "phosphate sulfate aromatic aliphatic organic compound derivative moiety").split()


def filler_script(rng, size):
    """Inline scripts of about `size` bytes, like the bundles real pages carry."""
    lines, total, i = [], 0, 0
    while total < size:
        w = rng.sample(WORDS, 3)
        line = ("  function f%d(a,b){var s='[' + a + ']';if(a<b&&b>0){return s.length+%d;}"
                "return '%s';}\n" % (i, rng.randrange(1000), " ".join(w)))
        lines.append(line)
        total += len(line)
        i += 1
    return "<script>\n//<![CDATA[\n" + "".join(lines) + "//]]>\n</script>\n"


def navigation(site_title, links):
    items = "".join('<li><a href="%s">%s</a></li>\n' % (href, text) for href, text in links)
    return ('<nav class="navbar navbar-default"><div class="container-fluid">'
            '<a class="navbar-brand" href="/">%s</a>\n<ul class="nav navbar-nav">\n%s</ul>'
            '<form class="navbar-form" action="/unearth/q" method="get">'
            '<input type="text" name="query" placeholder="Search"></form></div></nav>\n'
            % (site_title, items))


def page(site_title, heading, body, rng, size=0):
    """The page around `body`; `size` pads it with scripts to about that many bytes."""
    nav = navigation(site_title, [("/metabolites", "Browse"), ("/spectra/ms/search", "Search"),
                                  ("/downloads", "Downloads"), ("/about", "About")])
    head = ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            '<title>%s: %s</title>\n<link rel="stylesheet" href="/assets/application.css">\n'
            % (site_title, heading))
    footer = ('<footer class="footer"><p>This site is a sample served for tests and the demo '
              'mode of Metaweave. Its values are realistic but are not to be cited.</p>'
              '<p>&copy; sample data</p></footer>\n')
    # The commented-out table must not be read as a table of the page.
    legacy = '<!--\n<table class="legacy"><tr><td>old layout</td></tr></table>\n-->\n'
    pad = max(0, size - len(body) - 4000)
    return (head + filler_script(rng, pad // 2) + "</head>\n<body>\n" + nav + legacy +
            '<main class="container">\n<div class="page-header"><h1>%s</h1></div>\n' % heading +
            body + "\n</main>\n" + footer + filler_script(rng, pad // 2) + "</body>\n</html>\n")


def row(label, value_html):
    return "<tr><th>%s</th><td>%s</td></tr>\n" % (label, value_html)


def divider(text):
    return '<tr><th class="divider" colspan="2">%s</th></tr>\n' % text


def ul(items):
    return "<ul>" + "".join("<li>%s</li>\n" % i for i in items) + "</ul>"


def nested(table_id, header, rows):
    h = "".join("<th>%s</th>" % c for c in header)
    body = "".join("<tr>" + "".join("<td>%s</td>" % c for c in r) + "</tr>\n" for r in rows)
    return ('<table class="table table-condensed table-striped" id="%s">\n<thead><tr>%s</tr>'
            '</thead>\n<tbody>\n%s</tbody></table>' % (table_id, h, body))


def description(rng, name, n=6):
    sentences = []
    for _ in range(n):
        words = rng.sample(WORDS, 10)
        sentences.append(" ".join(words).capitalize() + ".")
    return "<p>%s is a metabolite. %s</p>" % (name, " ".join(sentences))


SYN_HEADER = ["Value", "Source"]
EXP_HEADER = ["Property", "Value", "Reference"]
PRED_HEADER = ["Property", "Value", "Source"]
SPEC_HEADER = ["Spectrum Type", "Description", "Splash Key", "View"]
PATH_HEADER = ["Name", "SMPDB/Pathwhiz", "KEGG"]
CONC_HEADER = ["Biospecimen", "Status", "Value", "Age", "Sex", "Condition", "Reference",
               "Details"]


def metabolite(m, rng, site="HMDB", order=None, extra_rows=(), sections=None):
    """The big label/value table of an entry page, with its section tables nested inside."""
    sections = sections if sections is not None else m.get("sections", {})
    ident = []
    ident.append(divider("Record Information"))
    ident.append(row("Version", m.get("version", "5.0")))
    ident.append(row("Status", m["status"]))
    ident.append(row("Creation Date", m["created"]))
    ident.append(row("Update Date", m["updated"]))
    id_row = row(m["id_label"], "<strong>%s</strong>" % m["page_id"])
    name_row = row("Common Name", "<strong>%s</strong>" % m["name"])
    if order == "name_first":
        ident.append(divider("Metabolite Identification"))
        ident.append(name_row)
        ident.append(id_row)
    else:
        ident.append(id_row)
        ident.append(row("Secondary Accession Numbers", ul(m.get("secondary", []))))
        ident.append(divider("Metabolite Identification"))
        ident.append(name_row)
    ident.append(row("Description", description(rng, m["name"])))
    if "synonyms" in sections:
        ident.append(row("Synonyms", nested("synonyms", SYN_HEADER, sections["synonyms"])))
    ident.append(row("Chemical Formula", m["formula_html"]))
    ident.append(row("Average Molecular Weight", m["avg_mw"]))
    ident.append(row("Monoisotopic Molecular Weight", m["mono_mw"]))
    ident.append(row("IUPAC Name", m["iupac"]))
    ident.append(row("Traditional Name", m["traditional"]))
    ident.append(row("CAS Registry Number", m["cas"]))
    ident.append(row("SMILES", '<div class="wrap">%s</div>' % m["smiles"]))
    ident.append(row("InChI Identifier", '<div class="wrap">%s</div>' % m["inchi"]))
    ident.append(row("InChI Key", m["inchikey"]))
    for r in extra_rows:
        ident.append(r)
    tax = [divider("Chemical Taxonomy"),
           row("Description", "<p>This compound belongs to the class of organic compounds known "
               "as %s.</p>" % m["class"].lower()),
           row("Kingdom", '<a href="/classyfication?kingdom">%s</a>' % m["kingdom"]),
           row("Super Class", '<a href="#">%s</a>' % m["super_class"]),
           row("Class", '<a href="#">%s</a>' % m["class"]),
           row("Sub Class", '<a href="#">%s</a>' % m["sub_class"]),
           row("Direct Parent", '<a href="#">%s</a>' % m["direct_parent"]),
           row("Alternative Parents", ul(m.get("alt_parents", ["Organic oxygen compounds"]))),
           row("Molecular Framework", m["framework"]),
           row("External Descriptors", ul(m.get("descriptors", ["%s (CHEBI)" % m["name"]])))]
    onto = [divider("Ontology"),
            row("Physiological effect", "Not Available"),
            row("Disposition", ul(m.get("disposition", ["Endogenous"]))),
            row("Role", ul(m.get("roles", ["Metabolite"])))]
    phys = [divider("Physical Properties"), row("State", m["state"])]
    if "exp" in sections:
        phys.append(row(m.get("exp_label", "Experimental Molecular Properties"),
                        nested("experimental-properties", EXP_HEADER, sections["exp"])))
    if "pred" in sections:
        phys.append(row(m.get("pred_label", "Predicted Molecular Properties"),
                        nested("predicted-properties", PRED_HEADER, sections["pred"])))
    spectra_rows = []
    if "spectra" in sections:
        spectra_rows = [divider("Spectra"),
                row("Spectra", nested("spectra", SPEC_HEADER, sections["spectra"]))]
    bio = [divider("Biological Properties"),
           row("Cellular Locations", ul(m["cellular"])),
           row("Biospecimen Locations", ul(m["biospecimen"])),
           row("Tissue Locations", ul(m["tissue"]))]
    if "pathways" in sections:
        bio.append(row("Pathways", nested("pathways", PATH_HEADER, sections["pathways"])))
    conc = []
    if "normal" in sections:
        conc = [divider("Normal Concentrations"),
                row("Normal Concentrations",
                    nested("normal-concentrations", CONC_HEADER, sections["normal"]))]
    if "abnormal" in sections:
        conc += [divider("Abnormal Concentrations"),
                 row("Abnormal Concentrations",
                     nested("abnormal-concentrations", CONC_HEADER, sections["abnormal"]))]
    links = [divider("External Links")]
    for label, key in (("DrugBank ID", "drugbank"), ("FoodDB ID", "foodb"),
                       ("Chemspider ID", "chemspider"), (m.get("kegg_label", "KEGG Compound ID"),
                                                         "kegg"),
                       ("ChEBI ID", "chebi"), ("PubChem Compound", "pubchem")):
        value = m.get(key)
        links.append(row(label, '<a href="#">%s</a>' % value if value else "Not Available"))
    rows = ident + tax + onto + phys + spectra_rows + bio + conc + links
    return ('<div class="metabocard">\n<table class="content-table table table-condensed '
            'table-bordered">\n<tbody>\n' + "".join(rows) + "</tbody>\n</table>\n</div>\n")


def pmid(n):
    return '<a href="https://pubmed.example/%d">%d</a>' % (n, n)


GLUCOSE = dict(
    id_label="HMDB ID", page_id="HMDB0000122", name="D-Glucose", status="Detected and Quantified",
    created="2005-11-16 15:48:42 UTC", updated="2023-02-21 17:14:48 UTC",
    secondary=["HMDB0000516", "HMDB0003340", "HMDB00122"],
    formula_html="C<sub>6</sub>H<sub>12</sub>O<sub>6</sub>", avg_mw="180.1559", mono_mw="180.063388116",
    iupac="(3R,4S,5S,6R)-6-(hydroxymethyl)oxane-2,3,4,5-tetrol", traditional="D-glucose",
    cas="50-99-7", smiles="OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O",
    inchi="InChI=1S/C6H12O6/c7-1-2-3(8)4(9)5(10)6(11)12-2/h2-11H,1H2/t2-,3-,4+,5-,6?/m1/s1",
    inchikey="WQZGKKKJIJFFOK-GASJEMHNSA-N", kingdom="Organic compounds",
    super_class="Organic oxygen compounds", **{"class": "Organooxygen compounds"},
    sub_class="Carbohydrates and carbohydrate conjugates", direct_parent="Hexoses",
    framework="Aliphatic heteromonocyclic compounds", state="Solid",
    cellular=["Cytoplasm", "Extracellular", "Lysosome"],
    biospecimen=["Blood", "Breast Milk", "Cerebrospinal Fluid (CSF)", "Feces", "Saliva", "Urine"],
    tissue=["Adipose Tissue", "Brain", "Liver", "Muscle", "Pancreas"],
    drugbank="DB09341", foodb="FDB012530", chemspider="5589", kegg="C00031", chebi="4167",
    pubchem="5793",
    sections=dict(
        synonyms=[["Dextrose", "ChEBI"], ["Grape sugar", "ChEBI"], ["D-Glc", "HMDB"],
                  ["Glucose", "HMDB"], ["Blood sugar", "HMDB"]],
        exp=[["Melting Point", "146 °C", "Not Available"],
             ["Water Solubility", "1200 mg/mL at 30 °C", "Yalkowsky, SH (1992)"],
             ["LogP", "-3.24", "Sangster, J. (1993)"]],
        pred=[["Water Solubility", "869 g/L", "ALOGPS"], ["logP", "-2.9", "ALOGPS"],
              ["pKa (Strongest Acidic)", "11.3", "ChemAxon"],
              ["pKa (Strongest Basic)", "-3", "ChemAxon"],
              ["Physiological Charge", "0", "ChemAxon"],
              ["Polar Surface Area", "110.38 &Aring;&sup2;", "ChemAxon"]],
        spectra=[["GC-MS", "GC-MS Spectrum - GC-MS (5 TMS)", "splash10-0udi-0910000000-d3f1e7b", "View"],
                 ["LC-MS/MS", "LC-MS/MS Spectrum - Quattro_QQQ 10V, Positive", "splash10-00di-9000000000-ae28", "View"],
                 ["1D NMR", "1H NMR Spectrum (1D, 500 MHz, H2O, experimental)", "Not Available", "View"]],
        pathways=[["Glycolysis", '<a href="#">SMP0000040</a>', '<a href="#">map00010</a>'],
                  ["Gluconeogenesis", '<a href="#">SMP0000128</a>', '<a href="#">map00010</a>'],
                  ["Lactose Degradation", '<a href="#">SMP0000457</a>', "Not Available"]],
        normal=[["Blood", "Detected and Quantified", "5000.0 +/- 1000.0 uM", "Adult (&gt;18 years old)",
                 "Both", "Normal", pmid(10884289), '<a href="#">details</a>'],
                ["Cerebrospinal Fluid (CSF)", "Detected and Quantified", "3300 (2800-4400) uM",
                 "Adult (&gt;18 years old)", "Both", "Normal", pmid(11752352), '<a href="#">details</a>'],
                ["Urine", "Detected and Quantified", "6.93 g/L", "Adult (&gt;18 years old)",
                 "Female", "Normal", pmid(19212411), '<a href="#">details</a>']],
        abnormal=[["Blood", "Detected and Quantified", "8500.0 +/- 2700.0 uM",
                   "Adult (&gt;18 years old)", "Both", "Diabetes mellitus type 2", pmid(15531484),
                   '<a href="#">details</a>'],
                  ["Urine", "Detected and Quantified", "1.96", "Children (1-13 years old)", "Both",
                   "Glycogen storage disease", pmid(16460325), '<a href="#">details</a>']]))

CREATINE = dict(GLUCOSE)
CREATINE.update(
    page_id="HMDB0000064", name="Creatine", secondary=["HMDB00064"],
    formula_html="C<sub>4</sub>H<sub>9</sub>N<sub>3</sub>O<sub>2</sub>", avg_mw="131.1332",
    mono_mw="131.069476547", iupac="2-(N-methylcarbamimidamido)acetic acid",
    traditional="creatine", cas="57-00-1", smiles="CN(CC(O)=O)C(N)=N",
    inchi="InChI=1S/C4H9N3O2/c1-7(4(5)6)2-3(8)9/h2H2,1H3,(H3,5,6)(H,8,9)",
    inchikey="CVSVTCORWBXHQV-UHFFFAOYSA-N", super_class="Organic acids and derivatives",
    **{"class": "Carboxylic acids and derivatives"},
    sub_class="Amino acids, peptides, and analogues", direct_parent="Alpha amino acids",
    framework="Aliphatic acyclic compounds", state="Solid",
    cellular=["Cytoplasm", "Mitochondria"], biospecimen=["Blood", "Urine", "Saliva"],
    tissue=["Muscle", "Brain", "Kidney"], drugbank="DB00148", foodb="FDB000574",
    chemspider="566", kegg="C00300", chebi="16919", pubchem="586",
    sections=dict(
        synonyms=[["Methylguanidoacetic acid", "ChEBI"], ["Kreatin", "HMDB"]],
        exp=[["Melting Point", "303 °C", "Not Available"],
             ["Water Solubility", "13.3 mg/mL at 18 °C", "Merck Index"]],
        pred=[["Water Solubility", "13.3 g/L", "ALOGPS"], ["pKa (Strongest Acidic)", "3.71", "ChemAxon"],
              ["pKa (Strongest Basic)", "11.02", "ChemAxon"]],
        spectra=[["GC-MS", "GC-MS Spectrum - GC-MS (3 TMS)", "splash10-0a4i-1900000000-2e6d", "View"]],
        pathways=[["Arginine and Proline Metabolism", '<a href="#">SMP0000020</a>', '<a href="#">map00330</a>'],
                  ["Glycine and Serine Metabolism", '<a href="#">SMP0000004</a>', '<a href="#">map00260</a>']],
        normal=[["Blood", "Detected and Quantified", "44.0 +/- 13.0 uM", "Adult (&gt;18 years old)",
                 "Male", "Normal", pmid(11752352), '<a href="#">details</a>']],
        abnormal=[["Urine", "Detected and Quantified", "1370 +/- 460 umol/mmol creatinine",
                   "Children (1-13 years old)", "Both", "Guanidinoacetate methyltransferase deficiency",
                   pmid(9017996), '<a href="#">details</a>']]))

METHYLHISTIDINE = dict(GLUCOSE)
METHYLHISTIDINE.update(
    page_id="HMDB0000001", name="1-Methylhistidine", secondary=["HMDB00001", "HMDB0004935"],
    formula_html="C<sub>7</sub>H<sub>11</sub>N<sub>3</sub>O<sub>2</sub>", avg_mw="169.1811",
    mono_mw="169.085126611", iupac="(2S)-2-amino-3-(1-methyl-1H-imidazol-4-yl)propanoic acid",
    traditional="1 methylhistidine", cas="332-80-9", smiles="CN1C=NC(C[C@H](N)C(O)=O)=C1",
    inchi="InChI=1S/C7H11N3O2/c1-10-3-5(9-4-10)2-6(8)7(11)12/h3-4,6H,2,8H2,1H3,(H,11,12)/t6-/m0/s1",
    inchikey="BRMWTNUJHUMWMS-LURJTMIESA-N", super_class="Organic acids and derivatives",
    **{"class": "Carboxylic acids and derivatives"},
    sub_class="Amino acids, peptides, and analogues", direct_parent="Histidine and derivatives",
    framework="Aromatic heteromonocyclic compounds", state="Solid",
    cellular=["Cytoplasm"], biospecimen=["Blood", "Cerebrospinal Fluid (CSF)", "Feces", "Urine"],
    tissue=["Muscle", "Skeletal Muscle"], drugbank=None, foodb="FDB093588", chemspider="83153",
    kegg="C01152", chebi="50599", pubchem="92105",
    sections=dict(
        synonyms=[["1-Methyl-L-histidine", "ChEBI"], ["Pi-methylhistidine", "HMDB"]],
        exp=[["Melting Point", "240 °C", "Not Available"]],
        pred=[["Water Solubility", "3.38 g/L", "ALOGPS"], ["pKa (Strongest Acidic)", "1.69", "ChemAxon"]],
        spectra=[["LC-MS/MS", "LC-MS/MS Spectrum - 10V, Positive", "splash10-0a4i-0900000000-1b4", "View"]],
        pathways=[["Histidine Metabolism", '<a href="#">SMP0000044</a>', '<a href="#">map00340</a>']],
        normal=[["Urine", "Detected and Quantified", "9.8 +/- 5.2 umol/mmol creatinine",
                 "Adult (&gt;18 years old)", "Both", "Normal", pmid(10578250), '<a href="#">details</a>']],
        abnormal=[["Feces", "Detected but not Quantified", "", "Adult (&gt;18 years old)", "Both",
                   "Colorectal cancer", pmid(7482520), '<a href="#">details</a>']]))

# Few sections (no spectra, pathways or concentrations) and a repeated "Status" label.
DIAMINOPROPANE = dict(GLUCOSE)
DIAMINOPROPANE.update(
    page_id="HMDB0000002", name="1,3-Diaminopropane", secondary=["HMDB00002"],
    formula_html="C<sub>3</sub>H<sub>10</sub>N<sub>2</sub>", avg_mw="74.1249", mono_mw="74.084398",
    iupac="propane-1,3-diamine", traditional="1,3-diaminopropane", cas="109-76-2",
    smiles="NCCCN", inchi="InChI=1S/C3H10N2/c4-2-1-3-5/h1-5H2",
    inchikey="XFNJVJPLKCPIBV-UHFFFAOYSA-N", super_class="Organic nitrogen compounds",
    **{"class": "Organonitrogen compounds"}, sub_class="Amines", direct_parent="Monoalkylamines",
    framework="Aliphatic acyclic compounds", state="Liquid", cellular=["Cytoplasm"],
    biospecimen=["Blood", "Urine"], tissue=["Placenta"], drugbank=None, foodb="FDB005826",
    chemspider="415", kegg="C00986", chebi="15725", pubchem="428",
    sections=dict(synonyms=[["Trimethylenediamine", "ChEBI"]],
                  exp=[["Boiling Point", "135.5 °C", "Not Available"]],
                  pred=[["Water Solubility", "1000 g/L", "ALOGPS"], ["pKa (Strongest Basic)", "10.25", "ChemAxon"]]))

KETOBUTYRATE = dict(GLUCOSE)
KETOBUTYRATE.update(page_id="HMDB0000005", name="2-Ketobutyric acid", secondary=["HMDB00005"],
                    formula_html="C<sub>4</sub>H<sub>6</sub>O<sub>3</sub>", avg_mw="102.0886",
                    mono_mw="102.031694058", cas="600-18-0", kegg="C00109")


def lmdb(m, page_id, name):
    out = dict(m)
    out.update(id_label="Lmdb", page_id=page_id, name=name, exp_label="Experimental Properties",
               pred_label="Predicted Properties")
    s = dict(m["sections"])
    # LMDB: the concentrations table is the 6th and has "Reference" among its first six columns.
    for key in ("pathways", "normal", "abnormal"):
        s.pop(key, None)
    out["sections"] = s
    return out


LMDB_CONC_HEADER = ["Biofluid", "Status", "Value", "Condition", "Species", "Reference", "Details"]


def lmdb_page(m, rng):
    # The LMDB layout: the big table, then synonyms, experimental, predicted, spectra, and the
    # concentrations table with a Species column.
    s = m["sections"]
    conc = s.get("lmdb_conc")
    body = metabolite(m, rng, sections={k: v for k, v in s.items() if k != "lmdb_conc"})
    if conc is not None:
        table = nested("concentrations", LMDB_CONC_HEADER, conc)
        body = body.replace(divider("External Links"),
                            divider("Concentrations") + row("Normal Concentrations", table) +
                            divider("External Links"))
    return body


def ymdb_page(m, rng):
    # YMDB has no synonyms table: the property tables stand one place earlier.
    s = {k: v for k, v in m["sections"].items() if k in ("exp", "pred")}
    return metabolite(m, rng, sections=s)


def write(path, text):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    rng = random.Random(20261215)
    hmdb = "Human Metabolome Database"
    # Glucose is padded to the size of a real entry page (the lookup benchmark reads it); the
    # other pages hold only what their case needs.
    for m, size in ((GLUCOSE, 360_000), (CREATINE, 0)):
        write("hmdb/metabolites/%s.html" % m["page_id"],
              page(hmdb, "%s (%s)" % (m["name"], m["page_id"]), metabolite(m, rng), rng, size))
    # Labels out of list order: "HMDB ID" after "Common Name".
    write("hmdb/metabolites/HMDB0000001.html",
          page(hmdb, "1-Methylhistidine (HMDB0000001)",
               metabolite(METHYLHISTIDINE, rng, order="name_first"), rng))
    # The identifier label twice.
    write("hmdb/metabolites/HMDB0000005.html",
          page(hmdb, "2-Ketobutyric acid (HMDB0000005)",
               metabolite(KETOBUTYRATE, rng, extra_rows=[row("HMDB ID", "HMDB0000005")]), rng))
    # A page without tables (the site's maintenance notice).
    write("hmdb/metabolites/HMDB0000008.html",
          page(hmdb, "Down for maintenance",
               "<p>The metabocard you asked for is being rebuilt. Please try again later.</p>",
               rng, size=40_000))
    # A page whose only table is a header with no rows.
    write("hmdb/header_only.html",
          page(hmdb, "Browse", '<table class="table"><thead><tr><th>HMDB ID</th><th>Name</th>'
               "<th>Formula</th></tr></thead><tbody></tbody></table>", rng, size=20_000))
    # Old five-digit accessions: the site answers with a redirect to the seven-digit page.
    write("hmdb/routes.txt", "# kind path target [options]: see sample_sites/routes.h\n"
          "redirect /metabolites/HMDB00122 /metabolites/HMDB0000122\n"
          "redirect /metabolites/HMDB00064 /metabolites/HMDB0000064\n")

    lm = "Livestock Metabolome Database"
    l1 = lmdb(METHYLHISTIDINE, "LMDB00001", "1-Methylhistidine")
    l1["sections"]["lmdb_conc"] = [
        ["Blood", "Detected and Quantified", "11.4 +/- 2.1 uM", "Normal", "Cattle", pmid(27184542), "details"],
        ["Milk", "Detected and Quantified", "3.2 +/- 0.8 uM", "Normal", "Goat", pmid(28653811), "details"]]
    write("lmdb/metabolites/LMDB00001.html",
          page(lm, "1-Methylhistidine (LMDB00001)", lmdb_page(l1, rng), rng))
    l2 = lmdb(CREATINE, "LMDB00005", "Creatine")
    l2["sections"] = {"synonyms": CREATINE["sections"]["synonyms"],
                      "exp": CREATINE["sections"]["exp"]}
    write("lmdb/metabolites/LMDB00005.html",
          page(lm, "Creatine (LMDB00005)", lmdb_page(l2, rng), rng))

    ym = "Yeast Metabolome Database"
    y1 = dict(GLUCOSE, id_label="YMDB ID", page_id="YMDB00001", name="D-Glucose")
    write("ymdb/compounds/YMDB00001.html", page(ym, "D-Glucose (YMDB00001)", ymdb_page(y1, rng), rng))
    y2 = dict(CREATINE, id_label="YMDB ID", page_id="YMDB00002", name="Creatine")
    write("ymdb/compounds/YMDB00002.html", page(ym, "Creatine (YMDB00002)", ymdb_page(y2, rng), rng))

    t3 = "T3DB"
    arsenic = dict(DIAMINOPROPANE)
    arsenic.update(id_label="Accession Number", page_id="T3D0001", name="Arsenic",
                   formula_html="As", avg_mw="74.9216", mono_mw="74.921596", cas="7440-38-2",
                   kegg_label="KEGG ID", kegg="C06269", status="Detected and Quantified",
                   iupac="arsenic", traditional="arsenic", smiles="[As]", inchi="InChI=1S/As",
                   inchikey="RQNWIZPPADIBDY-UHFFFAOYSA-N", super_class="Homogeneous metal compounds",
                   **{"class": "Homogeneous metalloid compounds"}, sub_class="Not Available",
                   direct_parent="Homogeneous metalloid compounds", framework="Not Available",
                   cellular=["Extracellular"], biospecimen=["Blood", "Urine", "Hair"],
                   tissue=["Liver", "Kidney", "Skin"], foodb=None, chemspider="4514330",
                   chebi="27563", pubchem="5359596",
                   sections=dict(synonyms=[["Arsen", "T3DB"]],
                                 exp=[["Melting Point", "817 °C", "Not Available"]],
                                 pred=[["Water Solubility", "0.0081 g/L", "ALOGPS"]]))
    write("t3db/toxins/T3D0001.html", page(t3, "Arsenic (T3D0001)", metabolite(arsenic, rng), rng))
    # A repeated "Status" label: T3DB records keep the first.
    lead = dict(arsenic, page_id="T3D0002", name="Lead", formula_html="Pb", avg_mw="207.2",
                mono_mw="207.976651", cas="7439-92-1", kegg="C06696", status="Expected",
                iupac="lead", traditional="lead", smiles="[Pb]", inchi="InChI=1S/Pb",
                inchikey="WABPQHHGFIMREM-UHFFFAOYSA-N", chemspider="4509317", chebi="25016",
                pubchem="5352425")
    write("t3db/toxins/T3D0002.html",
          page(t3, "Lead (T3D0002)",
               metabolite(lead, rng, extra_rows=[row("Status", "Detected")]), rng))
    hm_status = dict(DIAMINOPROPANE)
    write("hmdb/metabolites/HMDB0000002.html",
          page(hmdb, "1,3-Diaminopropane (HMDB0000002)",
               metabolite(hm_status, rng, extra_rows=[row("Status", "Expected")]), rng))


if __name__ == "__main__":
    main()
