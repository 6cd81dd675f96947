#include "platform/scene/loader.h"

#include <fstream>
#include <sstream>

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
  std::ifstream in(path);
  if (!in) throw ContentError({name + ": file not found"});
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    auto pos = what.find("; ");
    std::string detail = pos == std::string::npos ? what : what.substr(pos + 2);
    throw ContentError({name + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed JSON: " + detail});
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
