#include "clients/core/csv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "clients/core/error.h"
#include "tests/support/temp_dir.h"

namespace metaweave {
namespace {

using testing::read_text;
using testing::TempDir;

TEST(WriteCsv, HeaderBeginsWithTheRowLabelNameAndFieldsAreQuotedOnlyWhenNeeded) {
  ResultTable t;
  t.columns = {"Property", "Value", 3LL};
  t.add_row("HMDB0000122", {std::string("Water Solubility, 25 \xC2\xB0"
                                        "C"),
                            Number{869, "869.0"},
                            {}});
  t.add_row(7LL, {std::string("say \"hi\""), Number{0.1 + 0.2, ""}, std::string("two\nlines")});
  EXPECT_EQ(csv_text(t),
            ",Property,Value,3\n"
            "HMDB0000122,\"Water Solubility, 25 \xC2\xB0"
            "C\",869.0,\n"
            "7,\"say \"\"hi\"\"\",0.30000000000000004,\"two\nlines\"\n");
  t.row_label_name = "id";
  EXPECT_EQ(csv_text(t).substr(0, 3), "id,");
}

TEST(WriteCsv, ReplacesAnEarlierFileWhole) {
  TempDir dir;
  ResultTable t;
  t.columns = {"a"};
  t.add_row(0LL, {std::string("x")});
  dir.write("out.csv", "old contents that are longer than the new ones\n");
  write_csv(t, dir / "out.csv");
  EXPECT_EQ(read_text(dir / "out.csv"), ",a\n0,x\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WriteCsv, FailsWhereTheFileCannotBeCreated) {
  TempDir dir;
  EXPECT_THROW(write_csv(ResultTable{}, dir / "missing-folder" / "x.csv"), FileError);
}

TEST(ReadIdsFile, ReadsTheNamedColumnInRowOrder) {
  TempDir dir;
  struct Case {
    const char* content;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"IDs_HMDB,IDs_LMDB\nHMDB0000122,LMDB00001\nHMDB0000064,LMDB00005\n",
       {"HMDB0000122", "HMDB0000064"}},
      {"\xEF\xBB\xBFIDs_HMDB\r\nHMDB0000122\r\nHMDB0000001\r\n", {"HMDB0000122", "HMDB0000001"}},
      {"note,IDs_HMDB\n\"a, b\",\"HMDB0000122\"\n\"multi\nline\",HMDB0000002",
       {"HMDB0000122", "HMDB0000002"}},
      // Columns of different lengths: the shorter one has empty cells at its end.
      {"IDs_LMDB,IDs_HMDB\nLMDB00001,HMDB0000122\n, HMDB0000064 \n,HMDB0000001\n",
       {"HMDB0000122", "HMDB0000064", "HMDB0000001"}},
      {"IDs_HMDB,IDs_T3DB\nHMDB0000122,T3D0001\n,T3D0002\n", {"HMDB0000122"}},
  };
  for (const auto& c : cases) {
    auto file = dir.write("ids.csv", c.content);
    EXPECT_EQ(read_ids_file(file, "IDs_HMDB"), c.ids) << c.content;
  }
}

TEST(ReadIdsFile, AMissingColumnNamesTheColumnAndTheFile) {
  TempDir dir;
  auto file = dir.write("my ids.csv", "IDs_HMDB\nHMDB0000122\n");
  try {
    read_ids_file(file, "IDs_LMDB");
    FAIL();
  } catch (const ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("IDs_LMDB"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("my ids.csv"), std::string::npos);
  }
  EXPECT_THROW(read_ids_file(dir / "absent.csv", "IDs"), FileError);
}

TEST(ReadIdsFile, AFileThatCannotServeSaysWhy) {
  TempDir dir;
  std::filesystem::create_directory(dir / "a folder.csv");
  struct Case {
    std::filesystem::path file;
    std::vector<const char*> said;
  };
  const Case cases[] = {
      {dir / "a folder.csv", {"cannot read the IDs file", "a folder.csv", "it is a folder"}},
      {dir / "absent.csv", {"cannot read the IDs file", "absent.csv", "No such file"}},
      {dir.write("semi.csv", "IDs_LMDB;IDs_HMDB\nLMDB00001;HMDB0000122\n"),
       {"has no column \"IDs_HMDB\"", "semicolon-separated", "\"IDs_LMDB;IDs_HMDB\""}},
      {dir.write("tabs.csv", "IDs_LMDB\tIDs_HMDB\nLMDB00001\tHMDB0000122\n"),
       {"has no column \"IDs_HMDB\"", "tab-separated"}},
      {dir.write("empty.csv", "IDs_HMDB,IDs_LMDB\n,LMDB00001\n"),
       {"the column IDs_HMDB of the IDs file", "holds no accession"}},
      {dir.write("latin1.csv",
                 "IDs_HMDB,note\nHMDB0000122,ok\nHMDB0000064,146 \xB0"
                 "C\n"),
       {"latin1.csv is not UTF-8 text (line 3)", "save it as UTF-8"}},
      {dir.write("utf16.csv", std::string("\xFF\xFEI\0D\0s\0", 8)), {"utf16.csv is UTF-16 text"}},
  };
  for (const Case& c : cases) {
    try {
      read_ids_file(c.file, "IDs_HMDB");
      ADD_FAILURE() << c.file;
    } catch (const Error& e) {
      for (const char* part : c.said)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace metaweave
