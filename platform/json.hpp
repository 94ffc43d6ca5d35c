// JSON for the game's records, over nlohmann/json.
//
// A record lists its members once, in order:
//   struct Item { int id = 0; std::string name; template <class V> void Fields(V& v) { v("id", id); v("name", name); } };
// Writing emits the members in that order. Reading keeps the constructor's value for a missing
// member, ignores unknown members, accepts null for strings, lists and records (empty or
// default), accepts a UTF-8 byte-order mark, and reports a wrong type with the member's path.
// A date-time (a type with ToIso() and a static ParseIso) is its ISO 8601 text.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace qy::json {

using Value = nlohmann::ordered_json;

class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T, class = void>
struct IsRecord : std::false_type {};
struct ProbeVisitor { template <class U> void operator()(const char*, U&) {} };
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<ProbeVisitor&>()))>> : std::true_type {};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T, class = void>
struct IsIsoText : std::false_type {};
template <class T>
struct IsIsoText<T, std::void_t<decltype(std::declval<const T&>().ToIso()), decltype(T::ParseIso(std::string_view{}))>>
    : std::true_type {};

// [SECTION] Writing

template <class T>
Value ToValue(const T& v);

struct Writer {
  Value* out;
  template <class U>
  void operator()(const char* name, U& member) { (*out)[name] = ToValue(member); }
};

template <class T>
Value ToValue(const T& v) {
  if constexpr (IsRecord<T>::value) {
    Value o = Value::object();
    Writer w{&o};
    const_cast<T&>(v).Fields(w);
    return o;
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    Value a = Value::array();
    for (auto& e : v) a.push_back(ToValue(e));
    return a;
  } else if constexpr (IsOptional<T>::value || IsShared<T>::value) {
    return v ? ToValue(*v) : Value(nullptr);
  } else if constexpr (std::is_enum_v<T>) {
    return Value(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (IsIsoText<T>::value) {
    return Value(v.ToIso());
  } else {
    return Value(v);
  }
}

template <class T>
std::string Write(const T& record, int indent = -1) { return ToValue(record).dump(indent); }

// [SECTION] Reading

inline const char* KindOf(const Value& v) { return v.type_name(); }

template <class T>
void FromValue(const Value& j, T& out, const std::string& path);

struct Reader {
  const Value* in;
  const std::string* path;
  template <class U>
  void operator()(const char* name, U& member) {
    auto it = in->find(name);
    if (it == in->end()) return;  // missing: the constructor's value stays
    FromValue(*it, member, path->empty() ? std::string(name) : *path + "." + name);
  }
};

[[noreturn]] inline void Fail(const std::string& path, const char* expected, const Value& got) {
  throw ReadError((path.empty() ? std::string("the document") : path) + ": expected " + expected + ", got " + KindOf(got));
}

template <class T>
void FromValue(const Value& j, T& out, const std::string& path) {
  if constexpr (IsRecord<T>::value) {
    if (j.is_null()) { out = T{}; return; }
    if (!j.is_object()) Fail(path, "an object", j);
    Reader r{&j, &path};
    out.Fields(r);
  } else if constexpr (IsVector<T>::value) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_array()) Fail(path, "a list", j);
    out.reserve(j.size());
    for (size_t k = 0; k < j.size(); ++k) {
      typename T::value_type e{};
      FromValue(j[k], e, path + "[" + std::to_string(k) + "]");
      out.push_back(std::move(e));
    }
  } else if constexpr (IsArray<T>::value) {
    if (j.is_null()) return;
    if (!j.is_array()) Fail(path, "a list", j);
    for (size_t k = 0; k < j.size() && k < out.size(); ++k) FromValue(j[k], out[k], path + "[" + std::to_string(k) + "]");
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) { out.reset(); return; }
    typename T::value_type v{};
    FromValue(j, v, path);
    out = std::move(v);
  } else if constexpr (IsShared<T>::value) {
    if (j.is_null()) { out.reset(); return; }
    auto v = std::make_shared<typename T::element_type>();
    FromValue(j, *v, path);
    out = std::move(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) { out.clear(); return; }
    if (!j.is_string()) Fail(path, "a string", j);
    out = j.get<std::string>();
  } else if constexpr (IsIsoText<T>::value) {
    if (j.is_null()) return;
    if (!j.is_string()) Fail(path, "a date-time string", j);
    auto d = T::ParseIso(j.get<std::string>());
    if (!d) throw ReadError(path + ": \"" + j.get<std::string>() + "\" is not an ISO 8601 date-time");
    out = *d;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (j.is_null()) return;
    if (!j.is_boolean()) Fail(path, "true or false", j);
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if (j.is_null()) return;
    if (!j.is_number_integer()) Fail(path, "a whole number", j);
    out = static_cast<T>(j.get<std::underlying_type_t<T>>());
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_null()) return;
    if (j.is_number_integer()) {
      auto v = j.get<long long>();
      if (v < (long long)std::numeric_limits<T>::min() || v > (long long)std::numeric_limits<T>::max())
        throw ReadError(path + ": " + std::to_string(v) + " is out of range");
      out = static_cast<T>(v);
      return;
    }
    // 3.0 reads as 3; 3.5 is a mistake worth reporting.
    if (j.is_number_float()) {
      double d = j.get<double>();
      if (d == static_cast<double>(static_cast<long long>(d))) { out = static_cast<T>(d); return; }
    }
    Fail(path, "a whole number", j);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_null()) return;
    if (!j.is_number()) Fail(path, "a number", j);
    out = j.get<T>();
  } else {
    out = j.get<T>();
  }
}

inline std::string_view StripBom(std::string_view text) {
  if (text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF)
    text.remove_prefix(3);
  return text;
}

inline Value Parse(std::string_view text) {
  try {
    return Value::parse(StripBom(text));
  } catch (const nlohmann::json::parse_error& e) {
    throw ReadError(std::string("not valid JSON: ") + e.what());
  }
}

// Reads text into a record; throws ReadError naming what was wrong.
template <class T>
void Read(std::string_view text, T& out) {
  FromValue(Parse(text), out, "");
}

// The same, reporting instead of throwing.
template <class T>
bool TryRead(std::string_view text, T& out, std::string* error) {
  try {
    Read(text, out);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace qy::json
