#include "platform/scene/loader.h"

#include "platform/core/content_file.h"
#include "platform/core/type_builder.h"

// The content file form shared by building and checking: content errors,
// reading a JSON file with line and column in its parse errors, and the
// template asset with its parser.

namespace plat {

PLAT_REGISTER(Template);

namespace {

std::string JoinErrors(const std::vector<std::string>& e) {
  std::string s;
  for (auto& x : e) s += (s.empty() ? "" : "\n") + x;
  return s;
}

}  // namespace

ContentError::ContentError(std::vector<std::string> errors) : Error(JoinErrors(errors)), errors_(std::move(errors)) {}

Json ReadJsonFile(const std::string& path, const std::string& name) {
  try {
    std::optional<std::string> text = ReadContentFile(path, name);
    if (!text) throw ContentError({name + ": file not found"});
    return ParseContentJson(*text, name);
  } catch (const ContentError&) {
    throw;
  } catch (const Error& e) {
    throw ContentError({e.what()});
  }
}

namespace {
std::shared_ptr<Asset> ParseTemplate(const Json& file, FieldReader&) {
  if (!file.contains("root") || !file["root"].is_object())
    throw FieldError("a template file has a \"root\" object description");
  auto t = std::make_shared<Template>();
  t->root = file["root"];
  return t;
}
const bool kTemplateParser = [] {
  AssetDatabase::RegisterParser("Template", ParseTemplate);
  return true;
}();
}  // namespace

}  // namespace plat
