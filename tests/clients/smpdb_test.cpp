// The SMPDB client against the sample SMPDB site over loopback HTTP: the search's requests and
// paging, the pathway names, the exports, and the BioPAX reader with its decoding.
#include <gtest/gtest.h>

#include <functional>

#include "clients/SMPDB.h"
#include "clients/biopax.h"
#include "clients/core/error.h"
#include "clients/core/sites.h"
#include "clients/smpdb_search.h"
#include "sample_sites/sample_sites.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using List = std::vector<std::string>;
using testing::read_text;
using testing::TempDir;

std::string fixture(const std::string& name) {
  return read_text(sample_sites::Server::default_fixtures() / "smpdb" / name);
}

// The names of the files a download left, sorted.
List files_in(const std::filesystem::path& folder) {
  return testing::names_in(folder);
}

class Smpdb : public testing::SampleSitesTest {};

TEST_F(Smpdb, TheSearchAsksItsPagesByteForByteAndStopsWhereThePagerDoes) {
  struct Case {
    const char* name;
    std::string accession;
    std::string filter;
    List requests;
    List found;
  };
  const std::string p = "/smpdb/search?page=";
  const Case cases[] = {
      // Page 2 is the last: its "Next" links nowhere, though its script says "next".
      {"two pages",
       "HMDB0000122",
       "",
       {p + "1&q=HMDB0000122", p + "2&q=HMDB0000122"},
       {"SMP0000055", "SMP0000031", "SMP0000057", "SMP0000014", "SMP0000058"}},
      // The blanks around the accession go; the filter's "+" goes out as it is.
      {"filter",
       " HMDB0000122\n",
       "Drug+Action",
       {p + "1&q=HMDB0000122&subject=Drug+Action", p + "2&q=HMDB0000122&subject=Drug+Action"},
       {"SMP0000654", "SMP0000431"}},
      // One page without a pager: a "next" in its script is no next page.
      {"one page", "HMDB0000064", "", {p + "1&q=HMDB0000064"}, {"SMP0000020", "SMP0000004"}},
      // "SMP" and eight digits gives the first seven; "SMP" and a letter among them, nothing.
      {"id forms", "HMDB0000005", "", {p + "1&q=HMDB0000005"}, {"SMP0000057", "SMP0000031"}},
      // A pager that always links a next page, on a site that repeats its last page: the page
      // that adds no id ends the search.
      {"clamped",
       "HMDB0000001",
       "",
       {p + "1&q=HMDB0000001", p + "2&q=HMDB0000001", p + "3&q=HMDB0000001"},
       {"SMP0000004", "SMP0000020"}},
      // Nothing found is an empty list, not a failure.
      {"no hits", "HMDB0000002", "", {p + "1&q=HMDB0000002"}, {}},
      // Outside text cannot add a query field of its own.
      {"encoded",
       "HMDB0000122&subject=Disease",
       "Drug Action&page=7",
       {p + "1&q=HMDB0000122%26subject%3DDisease&subject=Drug+Action%26page%3D7"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    EXPECT_EQ(SMPDB::find_smpdb_ids(c.accession, c.filter), c.found);
    EXPECT_EQ(sites.requests(), c.requests);
  }
}

TEST_F(Smpdb, TheSearchEndsAtItsPageCap) {
  const auto page_url = [](int page) {
    return smpdb_site() + "/search?page=" + std::to_string(page) + "&q=HMDB0000001";
  };
  EXPECT_EQ(SMPDB::read_search_pages(page_url, 1), List{"SMP0000004"});
  EXPECT_EQ(sites.requests().size(), 1u);
  EXPECT_EQ(SMPDB::kSearchPageCap, 999);
}

TEST_F(Smpdb, ASearchThatCannotBeReadFailsAndSaysWhy) {
  // An error status is the site's refusal: a run tells it from a connection failure by cause.
  sites.fail("/smpdb/search", {.status = 404});
  try {
    SMPDB::find_smpdb_ids("HMDB0000122");
    ADD_FAILURE() << "no failure";
  } catch (const FetchError& e) {
    EXPECT_EQ(e.cause(), FetchError::Cause::HttpStatus);
    EXPECT_EQ(e.http_status(), 404);
  }
  sites.clear_failures();
  sites.fail("/smpdb/search", {.reset = true});
  try {
    SMPDB::find_smpdb_ids("HMDB0000122");
    ADD_FAILURE() << "no failure";
  } catch (const FetchError& e) {
    EXPECT_EQ(e.cause(), FetchError::Cause::Connection);
  }
}

TEST(SmpdbPages, OnlyThePagersNextLinkLeadsOn) {
  struct Case {
    const char* html;
    bool next;
  };
  const Case cases[] = {
      {R"(<ul><li class="next"><a rel="next" href="/search?page=2&amp;q=X">Next &rsaquo;</a></li></ul>)",
       true},
      {R"(<a href="/search?page=2">next&nbsp;&raquo;</a>)", true},
      {R"(<a rel="nofollow next" href="/search?page=2">&rsaquo;</a>)", true},
      // A "Next" that links nowhere, or is marked disabled.
      {R"(<li class="next disabled"><span>Next &rsaquo;</span></li>)", false},
      {R"(<a class="page-link" href="#">Next</a>)", false},
      {R"(<a class="page-link disabled" href="/search?page=2">Next</a>)", false},
      {R"(<a>Next</a>)", false},
      // "next" in a script, a comment or plain text, and a link that only begins with "Next".
      {R"(<script>var pager = '<a rel="next" href="/search?page=2">Next</a>'; go("next");</script>)",
       false},
      {R"(<!-- <a rel="next" href="/search?page=2">Next</a> -->)", false},
      {R"(<p>Try the next search. Next time, too.</p>)", false},
      {R"(<a href="/view/SMP0000001">Next-generation sequencing pathway</a>)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(SMPDB::links_next_page(c.html), c.next);
  }
}

TEST(SmpdbPages, PathwayIdsAreSmpAndSevenDigitsEachOnce) {
  EXPECT_EQ(SMPDB::scan_pathway_ids("<a href=\"/view/SMP0000055\">SMP0000055</a> SMP0000031"),
            (List{"SMP0000055", "SMP0000031"}));
  EXPECT_EQ(SMPDB::scan_pathway_ids("SMP00000551 SMP000005a SMP12 SMPSMP0000004"),
            (List{"SMP0000055", "SMP0000004"}));
  EXPECT_EQ(SMPDB::scan_pathway_ids("no pathway SMP"), List{});
}

TEST_F(Smpdb, APathwayNameIsTheCachedNameAsWritten) {
  EXPECT_EQ(SMPDB::get_pathway_name("SMP0000055"), "Glycolysis");
  // The export's escaped ampersand stays as it was written.
  EXPECT_EQ(SMPDB::get_pathway_name("SMP0000020"), "Arginine &amp; Proline Metabolism");
  EXPECT_EQ(sites.requests(), (List{"/smpdb/view/SMP0000055/download?type=pwml_markup",
                                    "/smpdb/view/SMP0000020/download?type=pwml_markup"}));
  // Without the element, and with its end before its start: a failure that names the pathway.
  for (const char* id : {"SMP0000091", "SMP0000094"}) {
    SCOPED_TRACE(id);
    try {
      SMPDB::get_pathway_name(id);
      ADD_FAILURE() << "no failure";
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(id), std::string::npos) << e.what();
    }
  }
}

TEST_F(Smpdb, APathwayIdIsCheckedBeforeAnyRequest) {
  TempDir folder;
  const std::function<void(const std::string&)> operations[] = {
      [](const std::string& id) { SMPDB::get_pathway_name(id); },
      [](const std::string& id) { SMPDB::smpdb_id_to_file_metabolits(id); },
      [](const std::string& id) {
        SMPDB::parse_BioPAX(fixture("view/SMP0000055/owl_markup.xml"), id);
      },
      [&](const std::string& id) {
        SMPDB::smpdb_download_image(id, "simple_vector_image", folder / "x.svg");
      },
  };
  for (const char* id : {"SMP000005", "SMP00000555", "smp0000055", "SMP000005a", " SMP0000055",
                         "SMP0000055 ", "../SMP0000055", "SMP0000055?type=x", ""}) {
    SCOPED_TRACE(id);
    for (const auto& operation : operations) EXPECT_THROW(operation(id), ArgumentError);
  }
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_TRUE(SMPDB::is_pathway_id("SMP0000055"));
}

TEST_F(Smpdb, TheSmallMoleculesOfAPathwayComeWithItsName) {
  const SMPDB::BioPaxExport exported = SMPDB::smpdb_id_to_file_metabolits("SMP0000055");
  EXPECT_EQ(exported.document, fixture("view/SMP0000055/owl_markup.xml"));
  EXPECT_EQ(exported.smpdb_id, "SMP0000055");
  const SMPDB::MemberMapping members = SMPDB::parse_BioPAX(exported.document, exported.smpdb_id);
  EXPECT_EQ(members.pathway_name, "Glycolysis");
  // Greek letters decoded, blanks and line breaks trimmed, a repeated name once, a name
  // without "&#" left as written; references, proteins and a molecule without a name give none.
  EXPECT_EQ(members.metabolites, (List{"\u03B2-D-Glucose", "\u03B1-D-Glucose 6-phosphate", "ATP",
                                       "ADP", "Pyruvic acid", "NAD &amp; NADH"}));
  EXPECT_EQ(sites.requests(), (List{"/smpdb/view/SMP0000055/download?type=owl_markup",
                                    "/smpdb/view/SMP0000055/download?type=pwml_markup"}));
}

TEST_F(Smpdb, EachDisplayNameGetsOneKindOfReferenceDecoded) {
  const auto members = SMPDB::parse_BioPAX(fixture("view/SMP0000057/owl_markup.xml"), "SMP0000057");
  EXPECT_EQ(members.pathway_name, "Galactose Metabolism");
  EXPECT_EQ(members.metabolites,
            (List{"&#945;,\u03B2-Trehalose", "\u03B4-Aminolevulinic acid",
                  "\u03B3-Aminobutyric acid", "Coenzyme Q & cytochrome c (2&#8242;)", ""}));
}

TEST_F(Smpdb, UnpairedSmallMoleculeTagsFailWithoutAskingTheName) {
  const std::string document = fixture("view/SMP0000094/owl_markup.xml");
  try {
    SMPDB::parse_BioPAX(document, "SMP0000094");
    ADD_FAILURE() << "no failure";
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("SMP0000094"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(sites.requests().empty());
  // Without small molecules: the name and an empty list, after one name request.
  const auto members = SMPDB::parse_BioPAX(fixture("view/SMP0000020/owl_markup.xml"), "SMP0000020");
  EXPECT_EQ(members.pathway_name, "Arginine &amp; Proline Metabolism");
  EXPECT_TRUE(members.metabolites.empty());
  EXPECT_EQ(sites.requests().size(), 1u);
}

TEST(SmpdbNames, DisplayNameDecoding) {
  struct Case {
    std::string raw;
    std::string decoded;
  };
  const Case cases[] = {
      {"&#946;-Alanine", "\u03B2-Alanine"},
      {"&#946;-&#946;", "\u03B2-\u03B2"},
      {"&#945;-D-Glucose &#946;", "&#945;-D-Glucose \u03B2"},
      {"&#947;-Glutamyl &#948;", "\u03B3-Glutamyl &#948;"},
      {"&#948;-Tocopherol", "\u03B4-Tocopherol"},
      // Else only the text from the first "&" through the first ";", wherever it stands.
      {"5&#8242;-AMP &#8242; &#233;", "5\u2032-AMP \u2032 &#233;"},
      {"A &amp; B &#233;", "A & B &#233;"},
      {"&#x3B5;-Caprolactam", "\u03B5-Caprolactam"},
      {"A & B &#233;", "A & B \u00E9"},
      {"Fe&lt;II&gt; &#233;", "Fe<II&gt; &#233;"},
      {"&#128; &#0;", "\u20AC &#0;"},
      {"&#0; x", "\uFFFD x"},
      // A reference the rules do not know stays; so does everything when ";" comes first.
      {"&madeup; &#233;", "&madeup; &#233;"},
      {"1;2 &#233;", "1;2 &#233;"},
      {"&#233", "&#233"},
      // Without "&#" nothing is decoded.
      {"Arginine &amp; Proline", "Arginine &amp; Proline"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(SMPDB::decode_display_name(c.raw), c.decoded);
  }
}

TEST_F(Smpdb, AnImageIsSavedWholeAndOnlyWhenItIsOne) {
  TempDir folder;
  const auto svg = folder / "SMP0000055.svg";
  SMPDB::smpdb_download_image("SMP0000055", "simple_vector_image", svg);
  EXPECT_EQ(read_text(svg), fixture("view/SMP0000055/simple_vector_image.svg"));
  EXPECT_EQ(sites.requests(), List{"/smpdb/view/SMP0000055/download?type=simple_vector_image"});
  EXPECT_EQ(files_in(folder.path()), List{"SMP0000055.svg"});

  // An error page answered with 200 is no image: it fails, and the file there stays as it was.
  const auto kept = folder.write("SMP0000091.svg", "<svg>earlier</svg>");
  EXPECT_THROW(SMPDB::smpdb_download_image("SMP0000091", "simple_vector_image", kept), LayoutError);
  EXPECT_EQ(read_text(kept), "<svg>earlier</svg>");
  // A cut-short answer, and an export the site does not have, write nothing either.
  sites.fail("/smpdb/view/SMP0000057/download", {.truncate = true});
  EXPECT_THROW(
      SMPDB::smpdb_download_image("SMP0000057", "simple_vector_image", folder / "SMP0000057.svg"),
      FetchError);
  EXPECT_THROW(
      SMPDB::smpdb_download_image("SMP0000055", "greyscale_image", folder / "SMP0000055.png"),
      FetchError);
  EXPECT_EQ(files_in(folder.path()), (List{"SMP0000055.svg", "SMP0000091.svg"}));

  // Another export is written as sent.
  SMPDB::smpdb_download_image("SMP0000055", "pwml_markup", folder / "SMP0000055.pwml");
  EXPECT_EQ(read_text(folder / "SMP0000055.pwml"), fixture("view/SMP0000055/pwml_markup.xml"));
}

}  // namespace
}  // namespace metaweave
