#pragma once
// A snapshot of a dialog's named fields, taken once, when its run asks (on the UI thread in the
// desktop program, from flags on the command line, from a literal in tests). The run parses the
// values itself, so that a field is read exactly alike whichever host filled the form.

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace metaweave {

class Form {
 public:
  /// A text field's whole text, as typed.
  Form& text(const std::string& name, std::string value);
  /// A radio group's numbered choice; nullopt when none is chosen.
  Form& choice(const std::string& name, std::optional<int> value);
  /// A check box.
  Form& checked(const std::string& name, bool value);
  /// A list the dialog holds (the accessions an "Import IDs" button loaded).
  Form& list(const std::string& name, std::vector<std::string> value);

  // Reading a field that the form does not hold, or as another kind, fails with Error naming
  // it: the run and its dialog disagree, which a test of the run finds.
  const std::string& text(const std::string& name) const;
  std::optional<int> choice(const std::string& name) const;
  bool checked(const std::string& name) const;
  const std::vector<std::string>& list(const std::string& name) const;

  bool holds(const std::string& name) const { return values_.count(name) > 0; }
  bool empty() const { return values_.empty(); }
  friend bool operator==(const Form&, const Form&) = default;

 private:
  struct Choice {
    std::optional<int> value;
    friend bool operator==(const Choice&, const Choice&) = default;
  };
  using Value = std::variant<std::string, Choice, bool, std::vector<std::string>>;
  template <typename T>
  const T& get(const std::string& name, const char* kind) const;

  std::map<std::string, Value> values_;
};

}  // namespace metaweave
