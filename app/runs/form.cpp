/*
 * Keeps every field in one map from name to a variant value. The setters return the form so a host
 * can chain them, and each reader goes through get, which checks that the name is present and
 * holds the kind asked for.
 */
#include "app/runs/form.h"

#include "clients/core/error.h"

namespace metaweave {

// Setting a name again replaces its value, even with a value of another kind.
Form& Form::text(const std::string& name, std::string value) {
  values_[name] = std::move(value);
  return *this;
}
Form& Form::choice(const std::string& name, std::optional<int> value) {
  // Choice wraps the optional so a radio group is its own alternative in the variant, and an
  // unchosen group (nullopt) is still held under its name.
  values_[name] = Choice{value};
  return *this;
}
Form& Form::checked(const std::string& name, bool value) {
  values_[name] = value;
  return *this;
}
Form& Form::list(const std::string& name, std::vector<std::string> value) {
  values_[name] = std::move(value);
  return *this;
}

template <typename T>
const T& Form::get(const std::string& name, const char* kind) const {
  auto it = values_.find(name);
  if (it == values_.end()) throw Error("the dialog has no field \"" + name + "\"");
  // get_if is null when another alternative is held, for example text asked of a check box, which
  // leads to the second error.
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  throw Error("the field \"" + name + "\" of the dialog is not " + kind);
}

const std::string& Form::text(const std::string& name) const {
  return get<std::string>(name, "a text field");
}
std::optional<int> Form::choice(const std::string& name) const {
  return get<Choice>(name, "a choice").value;
}
bool Form::checked(const std::string& name) const {
  return get<bool>(name, "a check box");
}
const std::vector<std::string>& Form::list(const std::string& name) const {
  return get<std::vector<std::string>>(name, "a list");
}

}  // namespace metaweave
