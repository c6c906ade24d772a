// A login in a site's address reaches no text that is shown or written.
#include "clients/core/address_mask.h"

#include <gtest/gtest.h>

#include "clients/core/error.h"

namespace metaweave {
namespace {

TEST(MaskedAddresses, HideThePasswordOrTokenAndKeepEverythingElse) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"http://lab:s3cret@proxy.example/hmdb/metabolites/HMDB0000122",
       "http://lab:***@proxy.example/hmdb/metabolites/HMDB0000122"},
      {"https://token123@mirror.example", "https://***@mirror.example"},
      {"http://lab:p@ss@host:8080/x?q=a@b", "http://lab:***@host:8080/x?q=a@b"},
      {"cannot fetch http://u:p@h/a: reset; then https://v:q@k/b",
       "cannot fetch http://u:***@h/a: "
       "reset; then https://v:***@k/b"},
      {"\"http://u:p@h\"", "\"http://u:***@h\""},
      // Nothing to hide: the text as it is.
      {"http://hmdb.ca/metabolites/HMDB0000122?user=a@b",
       "http://hmdb.ca/metabolites/HMDB0000122?user=a@b"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {"a@b ://", "a@b ://"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(masked_addresses(c.text), c.shown) << c.text;
}

TEST(MaskedAddresses, EveryErrorOfTheProgramIsMasked) {
  const FetchError fetch(FetchError::Cause::HttpStatus, "http://lab:s3cret@h/p", {}, 503, 2);
  EXPECT_EQ(std::string(fetch.what()), "HTTP status 503 for http://lab:***@h/p (after 2 tries)");
  EXPECT_EQ(fetch.url(), "http://lab:s3cret@h/p");  // the request itself still carries it
  const LayoutError layout("the export at https://x:y@h/e is not an image");
  EXPECT_EQ(std::string(layout.what()), "the export at https://x:***@h/e is not an image");
}

}  // namespace
}  // namespace metaweave
