#pragma once
// Names of the scene module for headers that only hold them (a template
// field is a std::shared_ptr<Template>); loader.h has the definitions.

namespace plat {

class Template;

}  // namespace plat
