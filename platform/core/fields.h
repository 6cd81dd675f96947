#pragma once
// How declared fields are read from and written to scene files: the reader
// and writer of references, which the scene loader implements, and the
// declaration of the per-type field traits. This header only names JSON; the
// traits, which need the whole library, are in fields_json.h, for the files
// that declare fields or write their own traits.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/error.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace plat {

using Json = nlohmann::json;
struct TypeInfo;
class Asset;

// A field value of the wrong form; the loader adds file, object and field.
class FieldError : public Error {
 public:
  using Error::Error;
};

// The shortest decimal form of a number that reads back as the same double:
// the form messages about values use.
std::string FormatNumber(double v);

class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual Object* ResolveObject(const Json& value) = 0;
  virtual Component* ResolveComponent(const Json& value, const TypeInfo& want) = 0;
  virtual std::shared_ptr<Asset> ResolveAsset(const Json& value, const TypeInfo& want) = 0;
};

class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  virtual Json WriteObject(const Object* o) = 0;
  virtual Json WriteComponent(const Component* c) = 0;
  virtual Json WriteAsset(const Asset* a) = 0;
};

template <class T, class Enable = void>
struct FieldTraits;

}  // namespace plat
