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
    m = with_chart_fields(m)
    sections = sections if sections is not None else m.get("sections", {})
    sections = with_chart_sections(m, sections)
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
            *disposition_rows(m),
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
    bio = [divider("Biological Properties"), *location_rows(m)]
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
    out["kegg_label"] = "Kegg Compound ID"  # LMDB's own spelling of the label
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


# --- The fields that the charts read: the Disposition nested lists, the location lists, the
# KEGG identifiers and the predicted properties. Each page gets its fields by its accession, so
# that every field stands on some pages and is missing on others: HMDB0000122, HMDB0000064,
# LMDB00001, YMDB00001 and T3D0120 carry every field (the demo draws every chart from them).

def disposition_list(items):
    """A Disposition list: an item is a name or a (heading, items) pair, nested as on HMDB."""
    return ul(i if isinstance(i, str) else "%s:\n%s" % (i[0], disposition_list(i[1]))
              for i in items)


def disposition_rows(m):
    parts = m.get("disposition", ["Endogenous"])
    return [] if parts is None else [row("Disposition", disposition_list(parts))]


LOCATION_ROWS = (("Cellular Locations", "cellular"), ("Biospecimen Locations", "biospecimen"),
                 ("Tissue Locations", "tissue"),
                 ("Biofluid Locations and Tissue Locations", "biofluid_tissue"))


def location_rows(m):
    """The location lists the page has; a list given as None is not on the page."""
    return [row(label, ul(m[key])) for label, key in LOCATION_ROWS if m.get(key) is not None]


def with_chart_fields(m):
    return dict(m, **CHART_FIELDS.get(m["page_id"], {}))


def with_chart_sections(m, sections):
    """Rows that a page adds to its predicted properties."""
    if "pred" not in sections or not m.get("pred_extra"):
        return sections
    return dict(sections, pred=sections["pred"] + m["pred_extra"])


CHART_FIELDS = {
    "HMDB0000122": dict(disposition=[
        ("Route of exposure", ["Enteral", "Parenteral"]),
        ("Source", ["Endogenous", ("Food", ["Plant", "Animal"]), "Microbe"]),
        ("Biological location", [
            ("Subcellular", ["Cytoplasm", "Extracellular", "Lysosome", "Golgi apparatus"]),
            ("Organ and components", ["Brain", "Intestine", "Kidney", "Liver", "Pancreas"]),
            ("Cell and elements", ["Beta cell", "Nerve cell"]),
            ("Biofluid and excreta", ["Blood", "Breast milk", "Cerebrospinal fluid", "Feces",
                                      "Saliva", "Sweat", "Urine"])])]),
    "HMDB0000064": dict(
        disposition=[
            ("Route of exposure", ["Enteral"]),
            ("Source", ["Endogenous", "Synthetic", ("Food", ["Animal"])]),
            ("Biological location", [
                ("Subcellular", ["Cytoplasm", "Mitochondria"]),
                ("Organ and components", ["Brain", "Kidney", "Liver", "Pancreas", "Testicle"]),
                ("Cell and elements", ["Fibroblast", "Nerve cell"]),
                ("Biofluid and excreta", ["Blood", "Saliva", "Urine"])])],
        biospecimen=["Amniotic Fluid", "Blood", "Saliva", "Sweat", "Urine"]),
    # No biological location: the source ends the text.
    "HMDB0000001": dict(disposition=[("Route of exposure", ["Enteral"]),
                                     ("Source", ["Endogenous", ("Food", ["Animal"])])]),
    # Out of the demo's IDs file, whose HMDB accessions carry every field that the charts read.
    "HMDB0000005": dict(disposition=None, biospecimen=None, tissue=None),
    "LMDB00001": dict(
        biofluid_tissue=["Colostrum", "Feces", "Milk", "Plasma", "Ruminal Fluid", "Serum",
                         "Urine", "Skeletal Muscle", "Meat"],
        pred_extra=[["pKa (Strongest Basic)", "6.48", "ChemAxon"]]),
    "LMDB00005": dict(kegg=None),
    "YMDB00001": dict(cellular=["Cytoplasm", "Extracellular", "Golgi apparatus", "Mitochondria",
                                "Vacuole"]),
    "YMDB00002": dict(cellular=None),
    "T3D0002": dict(cellular=None, tissue=None, kegg=None),
}

OCHRATOXIN = dict(
    id_label="Accession Number", page_id="T3D0120", name="Ochratoxin A",
    status="Detected and Quantified", created="2009-03-06 18:58:06 UTC",
    updated="2014-12-24 20:21:08 UTC", formula_html="C<sub>20</sub>H<sub>18</sub>ClNO<sub>6</sub>",
    avg_mw="403.813", mono_mw="403.0822149",
    iupac="(2S)-2-{[(3R)-5-chloro-8-hydroxy-3-methyl-1-oxo-3,4-dihydro-1H-2-benzopyran-7-yl]"
          "formamido}-3-phenylpropanoic acid",
    traditional="ochratoxin A", cas="303-47-9",
    smiles="C[C@@H]1CC2=C(Cl)C=C(C(=O)N[C@@H](CC3=CC=CC=C3)C(O)=O)C(O)=C2C(=O)O1",
    inchi="InChI=1S/C20H18ClNO6/c1-10-7-12-14(21)9-13(17(23)16(12)20(27)28-10)18(24)22-15"
          "(19(25)26)8-11-5-3-2-4-6-11/h2-6,9-10,15,23H,7-8H2,1H3,(H,22,24)(H,25,26)/t10-,15+/m1/s1",
    inchikey="RWQKHEORZBHNRI-BMIGLBTASA-N", kingdom="Organic compounds",
    super_class="Phenylpropanoids and polyketides", **{"class": "Isocoumarins and derivatives"},
    sub_class="Not Available", direct_parent="Isocoumarins and derivatives",
    framework="Aromatic heterobicyclic compounds", state="Solid",
    cellular=["Cytoplasm", "Extracellular", "Membrane", "Mitochondria", "Nucleus"],
    biospecimen=["Blood", "Breast Milk", "Urine"],
    tissue=["Brain", "Fetus", "Intestine", "Kidney", "Liver", "Placenta"],
    drugbank=None, foodb="FDB012525", chemspider="390677", kegg_label="KEGG ID", kegg="C12376",
    chebi="7719", pubchem="442530",
    sections=dict(synonyms=[["OTA", "T3DB"]],
                  exp=[["Melting Point", "169 °C", "Not Available"]],
                  pred=[["Water Solubility", "0.047 g/L", "ALOGPS"],
                        ["pKa (Strongest Acidic)", "3.2", "ChemAxon"],
                        ["pKa (Strongest Basic)", "-2.1", "ChemAxon"]]))


def chart_field_pages(rng):
    """Entry pages written for the charts alone."""
    write("t3db/toxins/T3D0120.html",
          page("T3DB", "Ochratoxin A (T3D0120)", metabolite(OCHRATOXIN, rng), rng))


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

    chart_field_pages(rng)
    searches()
    spectrum_searches()
    browse_pages()
    smpdb_pages()
    kegg_entries()
    respect_pages()


# --- The searches: results pages of the text search (/unearth/q) and the mass listings
# (/structures/search/<kind>/mass). Small pages without padding, so that a reader sees at a
# glance which accessions a page shows and where.

SEARCH_SITES = {
    "hmdb": dict(title="Human Metabolome Database", entry="/metabolites/", id_label="HMDB ID",
                 mass_path="/structures/search/metabolites/mass"),
    "lmdb": dict(title="Livestock Metabolome Database", entry="/metabolites/", id_label="LMDB ID",
                 mass_path="/structures/search/metabolites/mass"),
    "ymdb": dict(title="Yeast Metabolome Database", entry="/compounds/", id_label="YMDB ID",
                 mass_path="/structures/search/compounds/mass"),
    "t3db": dict(title="T3DB", entry="/toxins/", id_label="T3DB ID",
                 mass_path="/structures/search/small_molecules/mass"),
}

# accession: name, formula, average mass, monoisotopic mass
COMPOUNDS = {
    "HMDB0000001": ("1-Methylhistidine", "C7H11N3O2", "169.1811", "169.085126611"),
    "HMDB0000002": ("1,3-Diaminopropane", "C3H10N2", "74.1249", "74.084398"),
    "HMDB0000005": ("2-Ketobutyric acid", "C4H6O3", "102.0886", "102.031694058"),
    "HMDB0000064": ("Creatine", "C4H9N3O2", "131.1332", "131.069476547"),
    "HMDB0000122": ("D-Glucose", "C6H12O6", "180.1559", "180.063388116"),
    "LMDB00001": ("1-Methylhistidine", "C7H11N3O2", "169.1811", "169.085126611"),
    "LMDB00005": ("Creatine", "C4H9N3O2", "131.1332", "131.069476547"),
    "YMDB00001": ("D-Glucose", "C6H12O6", "180.1559", "180.063388116"),
    "YMDB00002": ("Creatine", "C4H9N3O2", "131.1332", "131.069476547"),
    "T3D0001": ("Arsenic", "As", "74.9216", "74.921596"),
    "T3D0002": ("Lead", "Pb", "207.2", "207.976651"),
    "T3D0003": ("Mercury", "Hg", "200.59", "201.970643"),
    "T3D0004": ("Cadmium", "Cd", "112.411", "113.903358"),
    "T3D0005": ("Thallium", "Tl", "204.3833", "204.974427"),
}


def entry_link(site, accession, text=None):
    return '<a href="%s%s">%s</a>' % (SEARCH_SITES[site]["entry"], accession, text or accession)


def frame(site, title, body, decoys=()):
    """A small page of the site around `body`. `decoys`: the accessions that this page's frame
    shows on every page, in the footer and in an inline script, whatever the page lists."""
    s = SEARCH_SITES[site]
    footer = "<p>Sample pages for the tests and the demo mode of Metaweave.</p>"
    script = ""
    if decoys:
        footer += "<p>Featured: %s</p>" % entry_link(site, decoys[0])
        script = ('<script>\n  window.featured = {id: "%s", name: "%s"};\n</script>\n'
                  % (decoys[-1], COMPOUNDS[decoys[-1]][0]))
    return ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            "<title>%s: %s</title>\n</head>\n<body>\n"
            '<nav class="navbar"><a class="navbar-brand" href="/">%s</a>\n'
            '<form class="navbar-form" action="/unearth/q" method="get">'
            '<input type="text" name="query"></form></nav>\n'
            '<main class="container">\n<h1>%s</h1>\n%s</main>\n'
            '<footer class="footer">%s</footer>\n%s</body>\n</html>\n'
            % (s["title"], title, s["title"], title, body, footer, script))


def pager(href, page, pages):
    """The site's pager: a link per page, "Next" absent on the last page."""
    if pages <= 1:
        return ""
    items = []
    for n in range(1, pages + 1):
        if n == page:
            items.append('<li class="active"><span>%d</span></li>' % n)
        else:
            items.append('<li><a href="%s&amp;page=%d">%d</a></li>' % (href, n, n))
    if page < pages:
        items.append('<li class="next"><a rel="next" href="%s&amp;page=%d">Next &rsaquo;</a></li>'
                     % (href, page + 1))
    return '<ul class="pagination">\n%s\n</ul>\n' % "\n".join(items)


def text_results(site, query, searcher, hits, page=1, pages=1, decoys=(), note=""):
    """A results page of the text search: a block per hit that links the entry page and names
    the accession again in its text."""
    blocks = []
    for accession in hits:
        name = COMPOUNDS[accession][0]
        blocks.append('<div class="result">\n<h2>%s <small>%s</small></h2>\n'
                      '<p class="hit-text">%s (%s) matches <em>%s</em>.%s</p>\n</div>\n'
                      % (entry_link(site, accession, name), entry_link(site, accession),
                         name, accession, query, note))
    href = "/unearth/q?utf8=%%E2%%9C%%93&amp;query=%s&amp;searcher=%s" % (
        query.replace(" ", "+"), searcher)
    summary = ("Results for <em>%s</em> in %s, page %d of %d" % (query, searcher, page, pages)
               if hits else "No more results for <em>%s</em>." % query)
    body = ('<p class="summary">%s</p>\n<div class="unearth-results">\n%s</div>\n%s'
            % (summary, "".join(blocks), pager(href, page, pages)))
    return frame(site, "Search results", body, decoys)


def no_results(site, featured=None):
    """The answer to a text search without hits; a site may still show an entry beside it."""
    aside = ""
    if featured:
        aside = '<aside class="featured">Popular: %s</aside>\n' % entry_link(site, featured)
    body = ("<p>Your search returned no results. Check the spelling, or try a broader term.</p>\n"
            + aside)
    return frame(site, "Search results", body)


def mass_listing(site, search_type, low, high, rows, page=1, pages=1, decoys=()):
    """A page of the mass listing: a results table of the compounds in the range and a pager."""
    s = SEARCH_SITES[site]
    column = 3 if search_type == "molecular" else 4
    cells = "".join("<tr><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>\n"
                    % (entry_link(site, a), COMPOUNDS[a][0], COMPOUNDS[a][1],
                       COMPOUNDS[a][column - 1]) for a in rows)
    href = ("%s?utf8=%%E2%%9C%%93&amp;query_from=%s&amp;query_to=%s&amp;search_type=%s"
            "&amp;commit=Search" % (s["mass_path"], low, high, search_type))
    mass = "Molecular Weight" if search_type == "molecular" else "Monoisotopic Mass"
    summary = ("Mass from %s to %s Da, page %d of %d" % (low, high, page, pages) if rows
               else "No compounds were found in this mass range.")
    body = ('<p class="summary">%s</p>\n'
            '<table class="table table-striped" id="structure-search-results">\n'
            "<thead><tr><th>%s</th><th>Name</th><th>Formula</th><th>%s</th></tr></thead>\n"
            "<tbody>\n%s</tbody>\n</table>\n%s"
            % (summary, s["id_label"], mass, cells, pager(href, page, pages)))
    return frame(site, "Structure search", body, decoys)


def text_search(folder, site, searcher, query, pages, paged, decoys=(), note=""):
    """The pages of one text search; `pages` lists the hits of each. A decoy search ends with
    a page of its frame only, which its route repeats for every later page."""
    total = len(pages)
    if decoys:
        pages = list(pages) + [[]]
    for n, hits in enumerate(pages, 1):
        name = "%s_%s" % (searcher, query.replace(" ", "_"))
        name += "_%d" % n if paged else ""
        write("%s/%s/%s.html" % (site, folder, name),
              text_results(site, query, searcher, hits, n, total, decoys, note))


def mass_search(folder, site, search_type, low, high, pages, decoys=()):
    total = len(pages)
    if decoys:
        pages = list(pages) + [[]]
    for n, rows in enumerate(pages, 1):
        write("%s/%s/%s_%s_%s_%d.html" % (site, folder, search_type, low, high, n),
              mass_listing(site, search_type, low, high, rows, n, total, decoys))


ROUTES_HEAD = "# kind path target [options]: see sample_sites/routes.h\n"

SINGLE_PAGE_SEARCH = """# Text search, page 1 only: search/<searcher>_<query>.html, every other query the page
# without results.
page /unearth/q search/{searcher}_{query}.html empty=search/no_results.html
"""

PAGED_SEARCH = """# Text search, paged: search/<searcher>_<query>_<page>.html, a page past the last one and
# every other query the page without results. Ahead of it, the searches whose site repeats its
# last page past the end (clamped/), and those whose frame shows accessions on every page,
# the page past the end a page of the frame only, repeated (decoy/).
page /unearth/q clamped/{searcher}_{query}_{page}.html paged=page after-last=last
page /unearth/q decoy/{searcher}_{query}_{page}.html paged=page after-last=last
page /unearth/q search/{searcher}_{query}_{page}.html paged=page empty=search/no_results.html
"""

MASS_ROUTES = """# Mass listing, paged: mass/<search type>_<from>_<to>_<page>.html, a page past the last one
# and every other range a listing without rows. Ahead of it, the ranges whose site repeats its
# last page past the end (clamped/), and those whose frame shows accessions on every page, the
# page past the end a page of the frame only, repeated (decoy/).
page {path} clamped/{{search_type}}_{{query_from}}_{{query_to}}_{{page}}.html paged=page after-last=last
page {path} decoy/{{search_type}}_{{query_from}}_{{query_to}}_{{page}}.html paged=page after-last=last
page {path} mass/{{search_type}}_{{query_from}}_{{query_to}}_{{page}}.html paged=page empty=mass/no_hits.html
"""


def searches():
    # HMDB: text search "glucose" for metabolites and for diseases; "sugar" names an accession
    # with an eighth digit and an old five-digit one beside its hit. No test for "returned no
    # results" there, and no accession on its page without hits.
    text_search("search", "hmdb", "metabolites", "glucose",
                [["HMDB0000122", "HMDB0000064", "HMDB0000001"]], paged=False)
    text_search("search", "hmdb", "diseases", "glucose", [["HMDB0000122", "HMDB0000002"]],
                paged=False)
    text_search("search", "hmdb", "metabolites", "sugar", [["HMDB0000122"]], paged=False,
                note=" Listed before as HMDB00000122 and HMDB00122.")
    # "acid" finds more than its first page holds: the pager links page 2, which the search,
    # reading page 1 only, never asks for.
    write("hmdb/search/metabolites_acid.html",
          text_results("hmdb", "acid", "metabolites", ["HMDB0000001", "HMDB0000002"], 1, 2))
    write("hmdb/search/no_results.html", no_results("hmdb"))
    # HMDB mass listings: three pages (the third repeats an accession of the first), one
    # monoisotopic page; a clamped and a decoy listing.
    mass_search("mass", "hmdb", "molecular", "50.0", "200.0",
                [["HMDB0000002", "HMDB0000064"], ["HMDB0000001", "HMDB0000122"],
                 ["HMDB0000064", "HMDB0000005"]])
    mass_search("mass", "hmdb", "monoisotopic", "170.0", "190.0", [["HMDB0000122"]])
    # The narrow range that `doctor` reads (1-methylhistidine and its few isomers on the real
    # site: one page).
    mass_search("mass", "hmdb", "monoisotopic", "169.085", "169.0852", [["HMDB0000001"]])
    mass_search("clamped", "hmdb", "molecular", "60.0", "140.0",
                [["HMDB0000002", "HMDB0000005"], ["HMDB0000064"]])
    mass_search("decoy", "hmdb", "molecular", "160.0", "190.0",
                [["HMDB0000001"], ["HMDB0000122"]], decoys=("HMDB0000064", "HMDB0000002"))
    write("hmdb/mass/no_hits.html", mass_listing("hmdb", "molecular", "", "", []))
    write("hmdb/routes.txt", ROUTES_HEAD +
          "# Old five-digit accessions: the site answers with a redirect to the seven-digit page.\n"
          "redirect /metabolites/HMDB00122 /metabolites/HMDB0000122\n"
          "redirect /metabolites/HMDB00064 /metabolites/HMDB0000064\n" + SINGLE_PAGE_SEARCH +
          MASS_ROUTES.format(path="/structures/search/metabolites/mass") + SPECTRUM_ROUTES)

    # LMDB and YMDB: one results page for "glucose"; the page without results shows an entry
    # beside its notice.
    for site, searcher, hits, rows, featured in (
            ("lmdb", "metabolites", ["LMDB00001", "LMDB00005"], ["LMDB00005", "LMDB00001"],
             "LMDB00001"),
            ("ymdb", "compounds", ["YMDB00001"], ["YMDB00002", "YMDB00001"], "YMDB00002")):
        text_search("search", site, searcher, "glucose", [hits], paged=False)
        write("%s/search/no_results.html" % site, no_results(site, featured))
        mass_search("mass", site, "molecular", "100.0", "200.0", [rows])
        write("%s/mass/no_hits.html" % site, mass_listing(site, "molecular", "", "", []))
        write("%s/routes.txt" % site, ROUTES_HEAD + SINGLE_PAGE_SEARCH +
              MASS_ROUTES.format(path=SEARCH_SITES[site]["mass_path"]) + SPECTRUM_ROUTES)

    # T3DB: "glucose" fills three pages (the second repeats an accession of the first);
    # "arsenic" is answered by a clamped pager; "mercury" by pages whose footer and script name
    # two toxins on every page.
    text_search("search", "t3db", "compounds", "glucose",
                [["T3D0001", "T3D0002"], ["T3D0003", "T3D0001"], ["T3D0004"]], paged=True)
    text_search("clamped", "t3db", "compounds", "arsenic",
                [["T3D0001", "T3D0002"], ["T3D0003"]], paged=True)
    text_search("decoy", "t3db", "compounds", "mercury", [["T3D0003", "T3D0004"], ["T3D0005"]],
                paged=True, decoys=("T3D0001", "T3D0002"))
    write("t3db/search/no_results.html", no_results("t3db", "T3D0002"))
    mass_search("mass", "t3db", "molecular", "50.0", "250.0", [["T3D0001"], ["T3D0002"]])
    write("t3db/mass/no_hits.html", mass_listing("t3db", "molecular", "", "", []))
    write("t3db/routes.txt", ROUTES_HEAD + PAGED_SEARCH +
          MASS_ROUTES.format(path=SEARCH_SITES["t3db"]["mass_path"]) + SPECTRUM_ROUTES)


# --- The MS and MS/MS searches (/spectra/ms/search, /spectra/ms_ms/search): an MS answer holds
# a heading and a results table per query mass, for the one adduct asked; an MS/MS answer one
# results table whose cells put the weight and the formula, and the name, the accession and the
# CAS number, on lines of their own.

MS_COLUMNS = ["Compound", "Name", "Formula", "Monoisotopic Mass", "Adduct", "Adduct M/Z",
              "Delta (ppm)"]

# site: the accessions that stand for glucose, creatine and 1-methylhistidine on its pages
SPECTRUM_IDS = {
    "hmdb": ("HMDB0000122", "HMDB0000064", "HMDB0000001"),
    "lmdb": ("LMDB00010", "LMDB00005", "LMDB00001"),
    "ymdb": ("YMDB00001", "YMDB00002", "YMDB00003"),
    "t3db": ("T3D0101", "T3D0102", "T3D0103"),
}

# (query mass, adduct): rows of (which compound, name, formula, monoisotopic mass, m/z, delta).
# The M+Na rows come out of mass order; one M+K row has no mass; the M+K tables carry a column
# the others lack.
MS_HITS = {
    ("181.0707", "M+H"): [(0, "D-Glucose", "C6H12O6", "180.06339", "181.07067", "0.2"),
                          (0, "beta-D-Galactose", "C6H12O6", "180.06339", "181.07067", "0.2")],
    ("147.0764", "M+H"): [(1, "Creatine", "C4H9N3O2", "131.06948", "147.07646", "-1.1")],
    ("181.0707", "M+Na"): [(2, "1-Methylhistidine", "C7H11N3O2", "169.08513", "181.07063", "3.9"),
                           (0, "Glycerol 3-phosphate", "C3H9O6P", "158.00115", "181.07075", "-2.1")],
    ("147.0764", "M+Na"): [(1, "Pyroglutamic acid", "C5H7NO3", "129.04259", "147.07644", "1.4")],
    ("181.0707", "M+K"): [(0, "Ethyl acetoacetate", "C6H10O3", "", "181.07064", "2.0")],
    ("147.0764", "M+K"): [],
    ("179.0561", "M-H"): [(0, "D-Glucose", "C6H12O6", "180.06339", "179.05611", "0.1")],
}


def ms_answer(site, masses, adduct):
    ids = SPECTRUM_IDS[site]
    blocks = []
    for mass in masses:
        hits = MS_HITS.get((mass, adduct), [])
        columns = MS_COLUMNS + (["Charge"] if adduct == "M+K" else [])
        head = "".join("<th>%s</th>" % c for c in columns)
        body = ""
        for which, name, formula, mono, mz, delta in hits:
            cells = [entry_link(site, ids[which]), name, formula, mono, adduct, mz, delta]
            cells += ["1+"] if adduct == "M+K" else []
            body += "<tr>%s</tr>\n" % "".join("<td>%s</td>" % c for c in cells)
        blocks.append('<h3 class="query-mass">Query mass: %s (%s)</h3>\n'
                      '<table class="table table-condensed ms-results">\n<thead><tr>%s</tr></thead>\n'
                      "<tbody>\n%s</tbody>\n</table>\n" % (mass, adduct, head, body))
    return frame(site, "MS search results", "".join(blocks))


# parent ion mass: rows of (which compound, name, CAS number or None, weight, formula, scores)
MSMS_HITS = {
    "146.0": [(1, "L-Glutamine", "56-85-9", "146.0691", "C5H10N2O3", ("0.921", "0.954", "0.887")),
              (2, "D-Lysine (R)", "923-27-3", "146.1055", "C6H14N2O2", ("0.714", "0.802", "0.693")),
              (0, "Ureidopropionic acid", None, "132.0535", "C4H8N2O3", ("0.402", "0.511", "0.388"))],
}


def msms_answer(site, parent, note=""):
    ids = SPECTRUM_IDS[site]
    rows = ""
    for which, name, cas, weight, formula, scores in MSMS_HITS.get(parent, []):
        accession = ids[which]
        name_cell = '<a href="%s%s">%s</a> (%s)' % (SEARCH_SITES[site]["entry"], accession, name,
                                                   accession)
        if cas:
            name_cell += "<br>%s" % cas
        tools = ('<a class="btn" href="/spectra/ms_ms/%s/mirror">Mirror plot</a> '
                 '<a class="btn" href="/spectra/ms_ms/%s">Peak list</a>' % (accession, accession))
        cells = ['<img src="/structures/%s/thumb.png" alt="%s">' % (accession, accession),
                 name_cell, "%s<br>%s" % (weight, formula)] + list(scores) + [tools]
        rows += "<tr>%s</tr>\n" % "".join("<td>%s</td>" % c for c in cells)
    head = "".join("<th>%s</th>" % c for c in ("Structure", "Name/CAS Number", "Weight/Formula",
                                              "Fit", "RFit", "Purity", "Spectral Display Tools"))
    body = ('%s<table class="table table-striped msms-results">\n<thead><tr>%s</tr></thead>\n'
            "<tbody>\n%s</tbody>\n</table>\n" % (note, head, rows))
    return frame(site, "MS/MS search results", body)


SPECTRUM_ROUTES = """# MS search: ms/<ion mode>_<adduct>_<query masses>.html (each "+", "-" and line feed read
# as "_"), every other query the answer without hits. MS/MS search: ms_ms/<ion mode>_<parent
# ion mass>.html, every other query its answer without hits.
page /spectra/ms/search ms/{ms_search_ion_mode}_{adduct_type}_{query_masses}.html empty=ms/no_hits.html
page /spectra/ms_ms/search ms_ms/{ms_ms_search_ion_mode}_{parent_ion_mass}.html empty=ms_ms/no_hits.html
"""


def spectrum_searches():
    def safe(text):
        return "".join(c if c.isalnum() or c in "-_." else "_" for c in text)

    queries = [("positive", a, ["181.0707", "147.0764"]) for a in ("M+H", "M+Na", "M+K")]
    queries.append(("negative", "M-H", ["179.0561"]))
    for site in SEARCH_SITES:
        for mode, adduct, masses in queries:
            write("%s/ms/%s_%s_%s.html" % (site, mode, safe(adduct), "_".join(masses)),
                  ms_answer(site, masses, adduct))
        write("%s/ms/no_hits.html" % site, ms_answer(site, ["0.0"], "none"))
        write("%s/ms_ms/positive_146.0.html" % site, msms_answer(site, "146.0"))
        write("%s/ms_ms/no_hits.html" % site,
              msms_answer(site, "", "<p>No spectra matched your peaks.</p>\n"))


# --- The browse catalogues (/diseases, /biofluids, /classyfication, /metabolites, /compounds,
# /categories) and the structure images. Each browse page answers every filter choice alike;
# a few choices pick another answer (the routes say which), so that the tests reach the empty
# listings, the pages without headings or tables, and a pager that repeats its last page.

def table_html(header_rows, rows, table_class="table table-striped"):
    """A table whose head holds `header_rows` (lists of header cells, each a text or a
    (text, colspan) pair) and whose body holds `rows` (lists of cell HTML)."""
    def th(cell):
        text, span = cell if isinstance(cell, tuple) else (cell, 1)
        return '<th colspan="%d">%s</th>' % (span, text) if span > 1 else "<th>%s</th>" % text
    head = "".join("<tr>%s</tr>" % "".join(th(c) for c in r) for r in header_rows)
    body = "".join("<tr>%s</tr>\n" % "".join("<td>%s</td>" % c for c in r) for r in rows)
    return ('<table class="%s">\n<thead>%s</thead>\n<tbody>\n%s</tbody>\n</table>\n'
            % (table_class, head, body))


def browse_frame(site, title, body):
    """A browse page: the filter sidebar (whose heading is no panel heading of a result) and
    the results."""
    sidebar = ('<div class="filter-sidebar"><div class="panel-heading">Filters</div>'
               '<form action="#" method="get"><input type="checkbox" name="quantified" '
               'value="1"> Quantified</form></div>\n')
    return frame(site, title, sidebar + '<div class="browse-results">\n%s</div>\n' % body)


def panel(heading, table):
    """A result panel: the heading in a strong element, cut from its count by a no-break
    space, as the sites write it."""
    return ('<div class="panel panel-default"><div class="panel-heading"><strong>%s&nbsp;'
            '</strong><span class="badge">details</span></div>\n<div class="panel-body">\n%s'
            "</div></div>\n" % (heading, table))


def png(width, height, rgb):
    """A small PNG of one colour, made here byte by byte."""
    import struct
    import zlib

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_bytes(path, data):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def append_routes(site, text):
    """Adds route lines to a site's routes.txt, which searches() has written."""
    with open(os.path.join(OUT, site, "routes.txt"), "a", encoding="utf-8", newline="\n") as f:
        f.write(text)


# Headings of the HMDB disease browser: one with commas and a character reference (taken as
# the page source has it), and one longer than 100 characters, which is cut to 99.
DISEASE_HEADINGS = (
    "Alzheimer&#39;s disease, early onset, familial",
    "Sjögren-Larsson syndrome, with congenital ichthyosis, spastic diplegia or tetraplegia, "
    "and mental retardation of later onset")


def browse_pages():
    hm_cols = ["Metabolite", "HMDB ID", "Biospecimen", "Status"]
    glucose = ["D-Glucose", entry_link("hmdb", "HMDB0000122"), "Blood", "Quantified"]
    creatine = ["Creatine", entry_link("hmdb", "HMDB0000064"), "Urine", "Detected"]
    methyl = ["1-Methylhistidine", entry_link("hmdb", "HMDB0000001"), "Urine", "Quantified"]
    # Disease browser: three tables, two headed panels and a table of related diseases.
    related = table_html([["Related disease", "Metabolites"]], [["Dementia", "12"]])
    write("hmdb/browse/diseases/all.html", browse_frame("hmdb", "Diseases",
          panel(DISEASE_HEADINGS[0], table_html([hm_cols], [glucose, creatine])) +
          panel(DISEASE_HEADINGS[1], table_html([hm_cols], [methyl])) + related))
    # Tables without any panel heading, and a page without a table.
    write("hmdb/browse/diseases/layout_without_headings.html", browse_frame("hmdb", "Diseases",
          table_html([hm_cols], [glucose]) + table_html([hm_cols], [creatine])))
    write("hmdb/browse/diseases/unknown_disease.html", browse_frame("hmdb", "Diseases",
          "<p>No diseases match the filters chosen.</p>"))
    # Biofluid browser: two headed panels.
    write("hmdb/browse/biofluids/all.html", browse_frame("hmdb", "Biofluids",
          panel("Blood", table_html([hm_cols], [glucose])) +
          panel("Urine, 24 hour", table_html([hm_cols], [creatine, methyl]))))
    write("hmdb/browse/biofluids/unknown_disease.html", browse_frame("hmdb", "Biofluids",
          "<p>No biofluids match the filters chosen.</p>"))
    # Classification browser: two header rows and seven columns over two pages, then a page
    # with the header only; the listing for sweat has no rows at all.
    class_head = [["Kingdom", "Super Class", "Class", "Sub Class", "Direct Parent",
                   "Metabolites", "Biospecimens"],
                  ["Name", "Name", "Name", "Name", "Name", "Count", "Where"]]
    class_pages = [
        [["Organic compounds", "Organoheterocyclic compounds", "Azoles", "Imidazoles",
          "Histidine derivatives", "14", "Blood, Urine"],
         ["Organic compounds", "Lipids and lipid-like molecules", "Fatty Acyls",
          "Fatty acids and conjugates", "Long-chain fatty acids", "212", "Blood"],
         ["Organic compounds", "Organic oxygen compounds", "Organooxygen compounds",
          "Carbohydrates and carbohydrate conjugates", "Hexoses", "31", "Blood, Urine, Saliva"]],
        [["Organic compounds", "Organic acids and derivatives", "Carboxylic acids and derivatives",
          "Amino acids, peptides, and analogues", "Alpha amino acids", "96", "Urine"],
         ["Inorganic compounds", "Homogeneous metal compounds", "Homogeneous alkali metal compounds",
          "", "Homogeneous alkali metal compounds", "4", "Blood"]]]
    for n, rows in enumerate(class_pages, 1):
        write("hmdb/browse/classyfication/all_%d.html" % n,
              browse_frame("hmdb", "Classification", table_html(class_head, rows)))
    write("hmdb/browse/classyfication/empty.html",
          browse_frame("hmdb", "Classification", table_html(class_head, [])))
    write("hmdb/browse/classyfication/sweat_1.html",
          browse_frame("hmdb", "Classification", table_html(class_head, [])))
    append_routes("hmdb", """# Browse catalogues: browse/<page>/... The disease and biofluid browsers answer every query
# with all.html; the diseases "layout without headings" and "unknown disease" pick the page of
# that name. The classification browser is paged (all_<page>.html, then a page without rows);
# the biospecimen sweat lists nothing.
page /diseases browse/diseases/{disease_list}.html empty=browse/diseases/all.html
page /biofluids browse/biofluids/{disease_list}.html empty=browse/biofluids/all.html
page /classyfication browse/classyfication/sweat_{sweat}.html
page /classyfication browse/classyfication/all_{page}.html paged=page empty=browse/classyfication/empty.html
""")

    # LMDB biofluid browser: three tables.
    lm_cols = ["Metabolite", "LMDB ID", "Biofluid", "Status", "Species"]
    write("lmdb/browse/biofluids/all.html", browse_frame("lmdb", "Biofluids",
          table_html([lm_cols], [["1-Methylhistidine", entry_link("lmdb", "LMDB00001"), "Plasma",
                                  "Quantified", "Bovine"]]) +
          table_html([lm_cols], [["Creatine", entry_link("lmdb", "LMDB00005"), "Urine",
                                  "Detected", "Ovine"]]) +
          table_html([["Biofluid", "Metabolites"]], [["Milk", "317"], ["Ruminal fluid", "94"]])))
    write("lmdb/browse/biofluids/unknown_disease.html", browse_frame("lmdb", "Biofluids",
          "<p>No biofluids match the filters chosen.</p>"))
    # Metabolite browser: two pages, then a page without rows; equine lists nothing.
    met_cols = ["LMDB ID", "Name", "Formula", "Species"]
    met_pages = [[[entry_link("lmdb", "LMDB00001"), "1-Methylhistidine", "C7H11N3O2", "Bovine"],
                  [entry_link("lmdb", "LMDB00002"), "1,3-Diaminopropane", "C3H10N2", "Porcine"]],
                 [[entry_link("lmdb", "LMDB00005"), "Creatine", "C4H9N3O2", "Ovine"]]]
    for n, rows in enumerate(met_pages, 1):
        write("lmdb/browse/metabolites/all_%d.html" % n,
              browse_frame("lmdb", "Metabolites", table_html([met_cols], rows)))
    for name in ("empty", "equine_1"):
        write("lmdb/browse/metabolites/%s.html" % name,
              browse_frame("lmdb", "Metabolites", table_html([met_cols], [])))
    # Classification browser: one page; ruminal fluid lists nothing.
    lc_cols = ["Kingdom", "Super Class", "Class", "Metabolites"]
    write("lmdb/browse/classyfication/all.html", browse_frame("lmdb", "Classification",
          table_html([lc_cols], [["Organic compounds", "Organic acids and derivatives",
                                  "Carboxylic acids and derivatives", "88"],
                                 ["Organic compounds", "Organoheterocyclic compounds", "Azoles",
                                  "7"]])))
    write("lmdb/browse/classyfication/ruminal_fluid_1.html",
          browse_frame("lmdb", "Classification", table_html([lc_cols], [])))
    write_bytes("lmdb/structures/LMDB00001/image.png", png(3, 2, (40, 120, 200)))
    append_routes("lmdb", """# Browse catalogues: browse/<page>/... The biofluid browser answers every query with all.html,
# the disease "unknown disease" with a page without tables. The metabolite browser is paged
# (all_<page>.html, then a page without rows); the species equine lists nothing. The
# classification browser lists nothing for ruminal fluid. Structure images lie at their paths.
page /biofluids browse/biofluids/{disease_list}.html empty=browse/biofluids/all.html
page /metabolites browse/metabolites/equine_{equine}.html
page /metabolites browse/metabolites/all_{page}.html paged=page empty=browse/metabolites/empty.html
page /classyfication browse/classyfication/ruminal_fluid_{ruminal_fluid}.html
page /classyfication browse/classyfication/all.html
""")

    # YMDB compound browser: the weight after a line break (read as a blank), after a no-break
    # space, run into the formula, a formula alone and an empty cell.
    def structure(accession):
        return '<img src="/structures/%s/thumb.png" alt="Structure">' % accession
    write("ymdb/browse/compounds.html", browse_frame("ymdb", "Compounds", table_html(
        [["YMDB ID", "Name", "Structure", "Formula Weight"]],
        [[entry_link("ymdb", "YMDB00001"), "D-Glucose", structure("YMDB00001"),
          "C<sub>6</sub>H<sub>12</sub>O<sub>6</sub><br>\n180.156"],
         [entry_link("ymdb", "YMDB00002"), "Creatine", structure("YMDB00002"),
          "C<sub>4</sub>H<sub>9</sub>N<sub>3</sub>O<sub>2</sub>131.1332"],
         [entry_link("ymdb", "YMDB00003"), "Water", structure("YMDB00003"),
          "H<sub>2</sub>O&nbsp;18.0153"],
         [entry_link("ymdb", "YMDB00004"), "Glucose residue", structure("YMDB00004"),
          "C<sub>6</sub>H<sub>12</sub>O<sub>6</sub>"],
         [entry_link("ymdb", "YMDB00005"), "Unnamed", structure("YMDB00005"), ""]])))
    write_bytes("ymdb/structures/YMDB00001/image.png", png(2, 2, (220, 60, 30)))
    append_routes("ymdb", """# Browse catalogue: the compound browser answers every query alike. Structure images lie at
# their paths.
page /compounds browse/compounds.html
""")

    # T3DB category browser: two pages, then a page without rows; pesticide pages are clamped
    # (every page past the second answers the second again); protein lists nothing.
    cat_cols = ["T3DB ID", "Toxin Name", "Structure", "CAS", "Category"]

    def toxin(accession, cas, category):
        return [entry_link("t3db", accession), COMPOUNDS[accession][0],
                '<img src="/structures/%s/thumb.png">' % accession, cas, category]
    cat_pages = [[toxin("T3D0001", "7440-38-2", "Pollutant"),
                  toxin("T3D0002", "7439-92-1", "Pollutant")],
                 [toxin("T3D0003", "7439-97-6", "Household Toxin")]]
    for folder in ("all", "pesticide_1"):
        for n, rows in enumerate(cat_pages, 1):
            write("t3db/browse/categories/%s_%d.html" % (folder, n),
                  browse_frame("t3db", "Categories", table_html([cat_cols], rows)))
    for name in ("empty", "protein_1"):
        write("t3db/browse/categories/%s.html" % name,
              browse_frame("t3db", "Categories", table_html([cat_cols], [])))
    append_routes("t3db", """# Browse catalogue: the category browser is paged (browse/categories/all_<page>.html, then a
# page without rows); the category pesticide is answered by a clamped pager, protein by a
# listing without rows.
page /categories browse/categories/protein_{protein}.html
page /categories browse/categories/pesticide_{pesticide}_{page}.html paged=page after-last=last
page /categories browse/categories/all_{page}.html paged=page empty=browse/categories/empty.html
""")


# --- SMPDB: the results pages of the pathway search, and the exports of the pathways (PWML,
# BioPAX, SVG image).

# pathway id: name as the PWML export writes it, subject
SMPDB_PATHWAYS = {
    "SMP0000055": ("Glycolysis", "Metabolic"),
    "SMP0000031": ("Gluconeogenesis", "Metabolic"),
    "SMP0000057": ("Galactose Metabolism", "Metabolic"),
    # Another pathway under the same name.
    "SMP0000058": ("Galactose Metabolism", "Metabolic"),
    "SMP0000014": ("Fructose and Mannose Degradation", "Metabolic"),
    "SMP0000020": ("Arginine &amp; Proline Metabolism", "Metabolic"),
    "SMP0000004": ("Glycine and Serine Metabolism", "Metabolic"),
    "SMP0000654": ("Metformin Action Pathway", "Drug Action"),
    "SMP0000431": ("Acarbose Action Pathway", "Drug Action"),
    # Exports with faults, asked for by id: no search lists them.
    "SMP0000091": ("Gluconeogenesis II", "Metabolic"),
    "SMP0000094": ("Mannose Degradation", "Metabolic"),
}


def smpdb_frame(title, body):
    """A page of the SMPDB site. Its script says "next" on every page, hits or none."""
    return ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            "<title>%s - SMPDB</title>\n"
            "<script>\n  // Loads the next row of thumbnails once the reader nears the end.\n"
            '  document.addEventListener("scroll", function () {\n'
            '    if (window.innerHeight + window.scrollY > document.body.offsetHeight - 200)\n'
            '      loadThumbnails("next");\n  });\n</script>\n'
            "</head>\n<body>\n"
            '<nav class="navbar"><a class="navbar-brand" href="/">SMPDB</a> '
            '<a href="/view">Browse</a> <a href="/search">Search</a> '
            '<a href="/downloads">Downloads</a></nav>\n'
            '<main class="container">\n<h1>%s</h1>\n%s</main>\n'
            "<footer><p>Sample pages for the tests and the demo mode of Metaweave.</p></footer>\n"
            "</body>\n</html>\n" % (title, title, body))


def smpdb_pager(query, page, pages, next_on_last=False):
    """The pager: a link per page, and "Next" linking the page after; on the last page a
    "Next" that links nowhere (or, for a site that clamps its pages, one that does)."""
    if pages <= 1 and not next_on_last:
        return ""
    href = "/search?page=%d&amp;" + query
    items = ['<li class="prev%s">%s</li>' % (
        " disabled" if page == 1 else "",
        "<span>&lsaquo; Prev</span>" if page == 1
        else '<a rel="prev" href="%s">&lsaquo; Prev</a>' % (href % (page - 1)))]
    for n in range(1, pages + 1):
        items.append('<li class="active"><span>%d</span></li>' % n if n == page
                     else '<li><a href="%s">%d</a></li>' % (href % n, n))
    if page < pages or next_on_last:
        items.append('<li class="next"><a rel="next" href="%s">Next &rsaquo;</a></li>'
                     % (href % (page + 1)))
    else:
        items.append('<li class="next disabled"><span>Next &rsaquo;</span></li>')
    return '<ul class="pagination">\n%s\n</ul>\n' % "\n".join(items)


def smpdb_results(accession, subject, hits, page, pages, note="", next_on_last=False):
    query = "q=%s" % accession + ("&amp;subject=%s" % subject if subject else "")
    blocks = []
    for pathway in hits:
        name, kind = SMPDB_PATHWAYS[pathway]
        blocks.append('<div class="search-result">\n'
                      '<a class="thumbnail" href="/view/%s"><img src="/view/%s/thumb.png" '
                      'alt="%s"></a>\n<h3><a href="/view/%s">%s</a></h3>\n'
                      '<p class="pathway-id">%s &middot; %s</p>\n'
                      "<p>%s takes part in this pathway.%s</p>\n</div>\n"
                      % (pathway, pathway, name, pathway, name, pathway, kind, accession, note))
    summary = "Pathways with %s, page %d of %d" % (accession, page, pages)
    return smpdb_frame("Search results", '<p class="summary">%s</p>\n%s%s' % (
        summary, "".join(blocks), smpdb_pager(query, page, pages, next_on_last)))


def pwml(pathway, cached_name):
    """A PWML export; `cached_name` is the element as written, or "" for none."""
    name, subject = SMPDB_PATHWAYS[pathway]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<super-pathway-visualization>\n'
            '  <pathway-visualization-contexts type="array">\n'
            "    <pathway-visualization-context>\n"
            '      <id type="integer">%d</id>\n      <width type="float">1200.0</width>\n'
            "    </pathway-visualization-context>\n  </pathway-visualization-contexts>\n"
            "  <pathway>\n    <smpdb-id>%s</smpdb-id>\n    <name>%s</name>\n"
            "    <subject>%s</subject>\n%s    <description>The %s pathway.</description>\n"
            "  </pathway>\n</super-pathway-visualization>\n"
            % (int(pathway[3:]), pathway, name, subject, cached_name, name))


BP_STRING = 'rdf:datatype="http://www.w3.org/2001/XMLSchema#string"'


def bp_block(kind, n, name=None, start=None):
    """A BioPAX element of `kind` with a display name (None: without one)."""
    tag = start or '<bp:%s rdf:about="#%s/%d">' % (kind, kind, n)
    display = ("  <bp:displayName %s>%s</bp:displayName>\n" % (BP_STRING, name)
               if name is not None else "")
    return ("%s\n%s  <bp:comment %s>Sample element %d.</bp:comment>\n</bp:%s>\n"
            % (tag, display, BP_STRING, n, kind))


def small_molecule(n, name, start=None):
    """A small molecule, its reference (whose display name is not the molecule's) beside it."""
    return (bp_block("SmallMolecule", n, name, start).replace(
                "  <bp:comment", '  <bp:entityReference rdf:resource="#SmallMoleculeReference/%d"/>'
                "\n  <bp:comment" % n, 1) +
            bp_block("SmallMoleculeReference", n, "Reference %d" % n))


def biopax(pathway, blocks):
    name = SMPDB_PATHWAYS[pathway][0]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" '
            'xmlns:bp="http://www.biopax.org/release/biopax-level3.owl#" '
            'xml:base="http://smpdb.ca/pathways/#">\n'
            '<owl:Ontology xmlns:owl="http://www.w3.org/2002/07/owl#" rdf:about=""/>\n'
            '<bp:Pathway rdf:about="#%s">\n  <bp:displayName %s>%s</bp:displayName>\n'
            "</bp:Pathway>\n%s</rdf:RDF>\n" % (pathway, BP_STRING, name, "".join(blocks)))


def svg_image(pathway):
    name = SMPDB_PATHWAYS[pathway][0]
    return ('<?xml version="1.0" encoding="UTF-8" standalone="no"?>\n'
            '<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" '
            '"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="120" '
            'viewBox="0 0 240 120">\n  <title>%s</title>\n'
            '  <rect x="10" y="10" width="220" height="100" rx="8" fill="#e8f1fb" '
            'stroke="#3a6ea5"/>\n  <text x="120" y="65" text-anchor="middle" '
            'font-family="sans-serif" font-size="14">%s (%s)</text>\n</svg>\n'
            % (name, name, pathway))


def smpdb_pages():
    # Searches. D-Glucose: two pages, the second shows a pathway of the first again and is the
    # last (its "Next" links nowhere); with the subject "Drug Action" two pages too. Creatine:
    # one page without a pager. 2-Ketobutyric acid: one page that names a pathway by an id
    # with an eighth digit and one with a letter. 1-Methylhistidine: a site whose pager links
    # a next page on every page and answers every page past the second with the second.
    # Everything else (1,3-Diaminopropane among them) finds nothing.
    searches = [("HMDB0000122", "", [["SMP0000055", "SMP0000031", "SMP0000057"],
                                     ["SMP0000014", "SMP0000055", "SMP0000058"]]),
                ("HMDB0000122", "Drug+Action", [["SMP0000654"], ["SMP0000431"]]),
                ("HMDB0000064", "", [["SMP0000020", "SMP0000004"]]),
                # The old five-digit form of D-Glucose's accession, as published lists have it:
                # SMPDB finds its pathways, HMDB answers with HMDB0000122's page.
                ("HMDB00122", "", [["SMP0000055", "SMP0000031"]])]
    for accession, subject, pages in searches:
        for n, hits in enumerate(pages, 1):
            write("smpdb/search/%s_%s_%d.html" % (accession, subject.replace("+", "_"), n),
                  smpdb_results(accession, subject, hits, n, len(pages)))
    write("smpdb/search/HMDB0000005__1.html",
          smpdb_results("HMDB0000005", "", ["SMP0000057"], 1, 1,
                        note=" Listed before as SMP00000313 and SMP000005b."))
    for n, hits in enumerate([["SMP0000004"], ["SMP0000020"]], 1):
        write("smpdb/clamped/HMDB0000001__%d.html" % n,
              smpdb_results("HMDB0000001", "", hits, n, 2, next_on_last=True))
    write("smpdb/search/no_hits.html", smpdb_frame(
        "Search results", '<p class="summary">No pathways were found. Try the next '
        "search with another metabolite.</p>\n"))

    # PWML exports. Gluconeogenesis II lacks the cached name; Mannose Degradation's export
    # closes the element before it opens it.
    for pathway, (name, _) in SMPDB_PATHWAYS.items():
        cached = "    <cached-name>%s</cached-name>\n" % name
        if pathway == "SMP0000091":
            cached = ""
        elif pathway == "SMP0000094":
            cached = "    </cached-name>\n    <cached-name>%s\n" % name
        write("smpdb/view/%s/pwml_markup.xml" % pathway, pwml(pathway, cached))

    # BioPAX exports. Glycolysis: Greek letters by number, a name padded with blanks and line
    # breaks, a name twice, an escaped ampersand without a numeric reference, a molecule
    # without a display name, an rdf:ID start tag, and proteins beside them.
    write("smpdb/view/SMP0000055/owl_markup.xml", biopax("SMP0000055", [
        small_molecule(1, "&#946;-D-Glucose"),
        bp_block("Protein", 1, "Hexokinase-1"),
        small_molecule(2, "&#945;-D-Glucose 6-phosphate"),
        small_molecule(3, "ATP"),
        small_molecule(4, "ADP", start='<bp:SmallMolecule rdf:ID="SmallMolecule4">'),
        small_molecule(5, "\n    Pyruvic acid  \n  "),
        small_molecule(6, "ATP"),
        small_molecule(7, "NAD &amp; NADH"),
        small_molecule(8, None),
        bp_block("Protein", 2, "Pyruvate kinase PKLR")]))
    # Galactose Metabolism: a name holding two Greek letters (only the first rule applies),
    # delta and gamma, an escaped ampersand before another numeric reference, an empty name.
    write("smpdb/view/SMP0000057/owl_markup.xml", biopax("SMP0000057", [
        small_molecule(1, "&#945;,&#946;-Trehalose"),
        small_molecule(2, "&#948;-Aminolevulinic acid"),
        small_molecule(3, "&#947;-Aminobutyric acid"),
        small_molecule(4, "Coenzyme Q &amp; cytochrome c (2&#8242;)"),
        small_molecule(5, ""),
        bp_block("Protein", 1, "Galactokinase")]))
    write("smpdb/view/SMP0000058/owl_markup.xml", biopax("SMP0000058", [
        small_molecule(1, "D-Galactose"), small_molecule(2, "UDP-glucose")]))
    # Gluconeogenesis, and its namesake without a cached pathway name.
    for pathway in ("SMP0000031", "SMP0000091"):
        write("smpdb/view/%s/owl_markup.xml" % pathway, biopax(pathway, [
            small_molecule(1, "Oxalacetic acid"), small_molecule(2, "Phosphoenolpyruvic acid")]))
    write("smpdb/view/SMP0000014/owl_markup.xml", biopax("SMP0000014", [
        small_molecule(1, "D-Fructose"), small_molecule(2, "Mannose 6-phosphate")]))
    # Mannose Degradation: three small-molecule start tags, two end tags.
    broken = small_molecule(3, "D-Mannose").replace("</bp:SmallMolecule>\n", "", 1)
    write("smpdb/view/SMP0000094/owl_markup.xml", biopax("SMP0000094", [
        small_molecule(1, "D-Fructose"), small_molecule(2, "Mannose 6-phosphate"), broken]))
    # Arginine & Proline Metabolism: proteins only.
    write("smpdb/view/SMP0000020/owl_markup.xml", biopax("SMP0000020", [
        bp_block("Protein", 1, "Arginase-1"), bp_block("Protein", 2, "Ornithine aminotransferase")]))
    for pathway in ("SMP0000004", "SMP0000654", "SMP0000431"):
        write("smpdb/view/%s/owl_markup.xml" % pathway,
              biopax(pathway, [small_molecule(1, "Water"), small_molecule(2, "Glycine")]))

    # Images: every pathway's but Gluconeogenesis II's, whose export is an error page that the
    # site answers with 200.
    for pathway in SMPDB_PATHWAYS:
        if pathway != "SMP0000091":
            write("smpdb/view/%s/simple_vector_image.svg" % pathway, svg_image(pathway))
    write("smpdb/view/SMP0000091/simple_vector_image.html", smpdb_frame(
        "We're sorry, but something went wrong", "<p>The image could not be drawn.</p>\n"))

    write("smpdb/routes.txt", ROUTES_HEAD + """# Search, paged: search/<accession>_<subject>_<page>.html (the blank of a subject read as
# "_"), a page past the last one and every other accession the page without hits. Ahead of it,
# the searches whose pager links a next page on every page and whose site answers every page
# past the last with the last (clamped/).
page /search clamped/{q}_{subject}_{page}.html paged=page after-last=last
page /search search/{q}_{subject}_{page}.html paged=page empty=search/no_hits.html
# Exports: view/<pathway id>/<type>.xml (PWML, BioPAX), .svg (the image), .html (an export
# that the site answers with an error page and status 200).
page /view/*/download view/{1}/{type}.xml
page /view/*/download view/{1}/{type}.svg
page /view/*/download view/{1}/{type}.html
""")


# --- KEGG: compound entries as the REST service's "get" sends them.

def kegg_field(name, lines):
    """A field: its name in the first twelve columns of its first line, the other lines
    indented by twelve blanks."""
    return "".join("%-12s%s\n" % (name if i == 0 else "", line) for i, line in enumerate(lines))


def kegg_compound(entry, names, formula, mass, fields):
    text = "%-12s%-28sCompound\n" % ("ENTRY", entry)
    text += kegg_field("NAME", [n + ";" for n in names[:-1]] + names[-1:])
    text += kegg_field("FORMULA", [formula])
    text += kegg_field("EXACT_MASS", [mass])
    for name, lines in fields:
        text += kegg_field(name, lines)
    text += kegg_field("DBLINKS", ["PubChem: %d" % (3300 + int(entry[1:]) % 997),
                                   "ChEBI: %d" % (4000 + int(entry[1:]) % 991)])
    text += kegg_field("ATOM", ["2", "1   C1b C    23.0100  -14.1200",
                                "2   O1a O    24.2300  -14.8300"])
    text += kegg_field("BOND", ["1", "1     1   2 1"])
    return text + "///\n"


def kegg_entries():
    entries = {
        # Five pathway lines, a reaction field that wraps, a brite tree.
        "C00031": kegg_compound("C00031", ["D-Glucose", "Grape sugar", "Dextrose"], "C6H12O6",
                                "180.0634", [
            ("REMARK", ["Same as: D00009"]),
            ("REACTION", ["R00010 R00026 R00028 R00088 R00299 R00305 R00306 R00501",
                          "R00502 R00504"]),
            ("PATHWAY", ["map00010  Glycolysis / Gluconeogenesis",
                         "map00052  Galactose metabolism",
                         "map00500  Starch and sucrose metabolism",
                         "map01100  Metabolic pathways",
                         "map04922  Glucagon signaling pathway"]),
            ("ENZYME", ["1.1.1.118       1.1.1.119       1.1.1.121       1.1.3.4"]),
            ("BRITE", ["Compounds with biological roles [BR:br08001]",
                       " Carbohydrates", "  Monosaccharides", "   C00031  D-Glucose"])]),
        "C00022": kegg_compound("C00022", ["Pyruvate", "Pyruvic acid", "2-Oxopropanoate"],
                                "C3H4O3", "88.0160", [
            ("PATHWAY", ["map00010  Glycolysis / Gluconeogenesis",
                         "map00020  Citrate cycle (TCA cycle)",
                         "map00620  Pyruvate metabolism"])]),
        # A comment that mentions a map, beside the pathway lines.
        "C00300": kegg_compound("C00300", ["Creatine", "N-Methylguanidinoacetic acid"],
                                "C4H9N3O2", "131.0695", [
            ("COMMENT", ["Phosphagen of vertebrate muscle; drawn in the map of arginine",
                         "and proline metabolism (map00330)"]),
            ("PATHWAY", ["map00260  Glycine, serine and threonine metabolism",
                         "map00330  Arginine and proline metabolism",
                         "map01100  Metabolic pathways"])]),
        "C01152": kegg_compound("C01152", ["N(pi)-Methyl-L-histidine", "3-Methyl-L-histidine"],
                                "C7H11N3O2", "169.0851", [
            ("PATHWAY", ["map00340  Histidine metabolism"])]),
        # No pathway field; a comment holding "map".
        "C06269": kegg_compound("C06269", ["Arsenic"], "As", "74.9216", [
            ("COMMENT", ["Metalloid; shown in the disease map of arsenic poisoning"])]),
        # A name that holds "map", and a pathway line with a tab inside it.
        "C00109": kegg_compound("C00109", ["2-Oxobutanoate", "2-Oxobutyric acid",
                                           "Propionylformate (see map00640)"], "C4H6O3",
                                "102.0317", [
            ("PATHWAY", ["map00260  Glycine, serine and\tthreonine metabolism",
                         "map00640  Propanoate metabolism"])]),
        "C12376": kegg_compound("C12376", ["Ochratoxin A"], "C20H18ClNO6", "403.0823", [
            ("PATHWAY", ["map05208  Chemical carcinogenesis - reactive oxygen species"])]),
    }
    for entry, text in entries.items():
        write("kegg/get/cpd_%s.txt" % entry, text)
    write("kegg/routes.txt", ROUTES_HEAD + """# The REST service's get: get/<entry>.txt (its ":" read as "_"). Several entries joined
# with "+" are answered one after another, those it does not hold left out; none of them (or
# any other entry): a 404 without a body.
page /get/* get/{1}.txt join=+
""")


# --- ReSpect (/menta.cgi/respect/...): record pages and keyword answers. A record page shows the
# site's menu as its first table and the record as its second, the tag table (Tag | Sub Tag |
# Data), whose last row holds the peak list: the line "m/z int. rel.int.", the header line
# "m/z Intensity Relative&nbsp;intensity" and one line per peak, each ended by <br> and a line
# break as the site writes them.

RESPECT_TITLE = "ReSpect for Phytochemicals"


def respect_frame(title, body):
    menu = ('<table class="menu" width="100%"><tr>'
            '<td><a href="/menta.cgi/respect/index">' + RESPECT_TITLE + '</a></td>'
            '<td><a href="/menta.cgi/respect/search/keyword">Keyword Search</a></td>'
            '<td><a href="/menta.cgi/respect/search/peak">Peak Search</a></td>'
            '<td><a href="/menta.cgi/respect/help">Help</a></td></tr></table>\n')
    return ('<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>%s: %s</title>\n'
            '</head>\n<body>\n%s%s\n<hr>\n<address>RIKEN Plant Science Center (sample data)'
            '</address>\n</body>\n</html>\n' % (RESPECT_TITLE, title, menu, body))


def respect_peak_cell(peaks, marker_line="m/z int. rel.int."):
    """The peak list as the Data cell holds it; each peak a tuple of its texts."""
    lines = [marker_line, "m/z Intensity Relative&nbsp;intensity"]
    lines += [" ".join(p) for p in peaks]
    return "".join("%s<br>\n" % line for line in lines)


def respect_record(accession, fields, peak_cell, columns=("Tag", "Sub Tag", "Data")):
    """A record page; `fields` are (tag, sub tag, data) after ACCESSION, the peak list last."""
    rows = [("ACCESSION", "", accession)] + list(fields) + [("PK$ PEAK", "", peak_cell)]
    if len(columns) == 2:
        rows = [(tag, data) for tag, _sub, data in rows]
    body = ('<h2>%s</h2>\n<table class="record" border="1">\n<tr>%s</tr>\n' % (
        accession, "".join("<th>%s</th>" % c for c in columns)))
    for cells in rows:
        body += "<tr>%s</tr>\n" % "".join("<td>%s</td>" % c for c in cells)
    return respect_frame(accession, body + "</table>\n")


def respect_fields(name, formula, mass, links, names=(), mode="POSITIVE", peaks=0):
    fields = [("RECORD_TITLE", "", "%s; LC-ESI-QTOF; MS2; %s" % (name, mode)),
              ("DATE", "", "2012.06.20"),
              ("AUTHORS", "", "Sawada Y, Hirai MY, RIKEN Plant Science Center"),
              ("LICENSE", "", "CC BY-SA")]
    fields += [("CH$ NAME", "", n) for n in (name,) + tuple(names)]
    fields += [("CH$ COMPOUND_CLASS", "", "Natural Product"),
               ("CH$ FORMULA", "", formula),
               ("CH$ EXACT_MASS", "", mass)]
    fields += [("CH$ LINK", sub, value) for sub, value in links]
    fields += [("AC$ INSTRUMENT", "", "QSTAR XL, Applied Biosystems"),
               ("AC$ INSTRUMENT_TYPE", "", "LC-ESI-QTOF"),
               ("AC$ MASS_SPECTROMETRY", "MS_TYPE", "MS2"),
               ("AC$ MASS_SPECTROMETRY", "ION_MODE", mode),
               ("AC$ MASS_SPECTROMETRY", "COLLISION_ENERGY", ""),
               ("PK$ NUM_PEAK", "", str(peaks))]
    return fields


def respect_pages():
    records = "respect/records/%s.html"
    # Naringenin: one KEGG link, two names, peaks out of m/z order, whole relative intensities
    # up to 999.
    naringenin = [("273.0757", "25840", "999"), ("153.0182", "10863", "420"),
                  ("147.0441", "5431", "210"), ("119.0491", "2457", "95"),
                  ("171.0288", "1448", "56"), ("91.0542", "517", "20")]
    write(records % "PM013507", respect_record("PM013507", respect_fields(
        "Naringenin", "C15H12O5", "272.06847",
        [("KEGG", "C00509"), ("PUBCHEM", "CID:932")], names=("4',5,7-Trihydroxyflavanone",),
        peaks=len(naringenin)), respect_peak_cell(naringenin)))
    # Quinic acid: no KEGG link; relative intensities with decimals, the tallest exactly 100.
    quinic = [("191.0561", "12000.0", "100"), ("85.0284", "6720", "56"),
              ("127.0390", "5400.5", "45.5"), ("93.0335", "1500", "12.5")]
    write(records % "PS058407", respect_record("PS058407", respect_fields(
        "Quinic acid", "C7H12O6", "192.06339", [("PUBCHEM", "CID:6508"),
                                                ("CHEMSPIDER", "6256")],
        mode="NEGATIVE", peaks=len(quinic)), respect_peak_cell(quinic)))
    # Glucose: two KEGG links (so two numbered link columns), the tallest peak exactly 1000.
    glucose = [("163.0601", "31000", "1000"), ("145.0495", "8800", "284"),
               ("127.0390", "4100", "132"), ("85.0284", "2650", "85")]
    write(records % "PT200001", respect_record("PT200001", respect_fields(
        "D-Glucose", "C6H12O6", "180.06339", [("KEGG", "C00031"), ("KEGG", "C00267"),
                                              ("PUBCHEM", "CID:5793")],
        peaks=len(glucose)), respect_peak_cell(glucose)))
    # The peak list's first line written "rel. int.": the list has no marker.
    write(records % "PR010001", respect_record("PR010001", respect_fields(
        "Apigenin", "C15H10O5", "270.05282", [("KEGG", "C01477")], peaks=3),
        respect_peak_cell([("271.0601", "9100", "999"), ("153.0182", "3400", "373"),
                           ("119.0491", "800", "88")], marker_line="m/z int. rel. int.")))
    # The last peak lost its relative intensity.
    write(records % "PR010002", respect_record("PR010002", respect_fields(
        "Luteolin", "C15H10O6", "286.04774", [("KEGG", "C01514")], peaks=3),
        respect_peak_cell([("287.0550", "15200", "999"), ("153.0182", "4100", "269"),
                           ("135.0441", "1250")])))
    # A relative intensity beyond any double: a number as written, no value to draw.
    write(records % "PR010006", respect_record("PR010006", respect_fields(
        "Genistein", "C15H10O5", "270.05282", [("KEGG", "C06563")], peaks=2),
        respect_peak_cell([("271.0601", "9100", "999"), ("153.0182", "3400", "1e999")])))
    # A relative intensity that is no number.
    write(records % "PR010003", respect_record("PR010003", respect_fields(
        "Kaempferol", "C15H10O6", "286.04774", [("KEGG", "C05903")], peaks=2),
        respect_peak_cell([("287.0550", "12000", "999"), ("153.0182", "2300", "n.d.")])))
    # An older layout whose tag table has no "Sub Tag" column.
    write(records % "PR010004", respect_record("PR010004", respect_fields(
        "Quercetin", "C15H10O7", "302.04265", [("KEGG", "C00389")], peaks=1),
        respect_peak_cell([("303.0499", "8000", "999")]), columns=("Tag", "Data")))
    # A maintenance notice without any table.
    write(records % "PR010005",
          '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>ReSpect</title></head>\n'
          '<body><p>The database is being updated. Please come back later.</p></body></html>\n')
    # The answer for an accession the site does not hold: its menu, no record.
    write("respect/records/no_record.html", respect_frame(
        "no record", "<p>No record was found for this accession.</p>\n"))

    def answer(query, hits):
        """A keyword answer: one row per hit, the accession and the record title both linked."""
        body = ('<form action="/menta.cgi/respect/search/keyword" method="get">'
                '<input type="hidden" name="hideGraph" value="hideGraph"></form>\n'
                "<p>Results for %s: %d records</p>\n"
                '<table class="result"><tr><th>Accession</th><th>Record title</th></tr>\n'
                % (query, len(hits)))
        for accession, title in hits:
            link = "../../menta.cgi/respect/datail/datail?accession=" + accession
            body += ('<tr><td><a href="%s">%s</a></td><td><a href="%s">%s</a></td></tr>\n'
                     % (link, accession, link, title))
        return respect_frame("Keyword Search", body + "</table>\n")

    keyword = "respect/keyword/%s_%s_%s_%s.html"
    write(keyword % ("naringenin", "", "", ""), answer("naringenin", [
        ("PM013507", "Naringenin; LC-ESI-QTOF; MS2; POSITIVE")]))
    write(keyword % ("", "C6H12O6", "", ""), answer("C6H12O6", [
        ("PT200001", "D-Glucose; LC-ESI-QTOF; MS2; POSITIVE")]))
    write(keyword % ("", "", "192.0634", "0.01"), answer("192.0634 +/- 0.01", [
        ("PS058407", "Quinic acid; LC-ESI-QTOF; MS2; NEGATIVE"),
        ("PB000404", "Quinic acid; LC-ESI-QTOF; MS2; POSITIVE")]))
    # The site's answer without matches links the search page and no record.
    write("respect/keyword/no_match.html", respect_frame(
        "Keyword Search", '<p>Your search did not match any documents in ReSpect database.</p>\n'
        '<p><a href="/menta.cgi/respect/search/keyword">Search again</a></p>\n'))
    write("respect/routes.txt", """# kind path target [options]: see sample_sites/routes.h
# Record pages: records/<accession>.html; an accession without a page gets the site's answer
# for a record it does not hold (its menu, no record table).
page /menta.cgi/respect/datail/datail records/{accession}.html empty=records/no_record.html
# Keyword search: keyword/<name>_<formula>_<exactmass>_<tolerance>.html, every other query
# the answer without matches.
page /menta.cgi/respect/search/keyword keyword/{name}_{formula}_{exactmass}_{tolerance}.html empty=keyword/no_match.html
""")


if __name__ == "__main__":
    main()
