// JSON for the game's records, over nlohmann/json.
//
// A record lists its members once, in order:
//   struct Item { int id = 0; std::string name; template <class V> void Fields(V& v) { v("id", id); v("name", name); } };
// Writing emits the members in that order. Reading keeps the constructor's value for a missing
// member, ignores unknown members, accepts null for strings, lists and records (empty or
// default), accepts a UTF-8 byte-order mark, and reports a wrong type with the member's path.
// A date-time (a type with ToIso() and a static ParseIso) is its ISO 8601 text.
// A number the field can't hold is refused, quoted as the file wrote it; lists and objects
// nested deeper than kMaxDepth are refused while parsing, before any of the value is built.
#pragma once
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qy::json {

using Value = nlohmann::ordered_json;

// Deepest nesting of lists and objects a document may have; our records need five.
inline constexpr size_t kMaxDepth = 64;

class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A number outside its field's range. Read replaces `shown` with the number's text in the file.
class RangeError : public ReadError {
 public:
  RangeError(std::string path, std::string shown, std::string range)
      : ReadError(Message(path, shown, range)), path_(std::move(path)), range_(std::move(range)) {}
  const std::string& path() const { return path_; }
  static std::string Message(const std::string& path, const std::string& shown, const std::string& range) {
    return (path.empty() ? std::string("the document") : path) + ": " + shown + " is outside " + range;
  }
  RangeError AsWritten(const std::string& written) const { return RangeError(path_, written, range_); }

 private:
  std::string path_, range_;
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
    // Room for a small record's members at once: a growing object copies its members (their
    // names are const), which for the many little records of a level costs more than the rest.
    o.get_ref<Value::object_t&>().reserve(4);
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
std::string RangeOf() {
  if constexpr (std::is_floating_point_v<T>) {
    char m[32];
    std::snprintf(m, sizeof m, "%g", static_cast<double>(std::numeric_limits<T>::max()));
    return "-" + std::string(m) + ".." + m;
  } else {
    return std::to_string(std::numeric_limits<T>::min()) + ".." + std::to_string(std::numeric_limits<T>::max());
  }
}

// Integers and whole floats (3.0 reads as 3; 3.5 is a mistake worth reporting), range-checked
// before any conversion so nothing wraps.
template <class T>
T WholeNumber(const Value& j, const std::string& path) {
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (!std::in_range<T>(v)) throw RangeError(path, std::to_string(v), RangeOf<T>());
    return static_cast<T>(v);
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (!std::in_range<T>(v)) throw RangeError(path, std::to_string(v), RangeOf<T>());
    return static_cast<T>(v);
  }
  if (!j.is_number_float()) Fail(path, "a whole number", j);
  double d = j.get<double>();
  if (std::trunc(d) != d) Fail(path, "a whole number", j);
  // Bounds as powers of two, which doubles hold exactly: [-2^digits, 2^digits) for signed T.
  const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
  const double bottom = std::is_signed_v<T> ? -top : 0.0;
  if (!(d >= bottom && d < top)) throw RangeError(path, j.dump(), RangeOf<T>());
  return static_cast<T>(d);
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
    out = static_cast<T>(WholeNumber<std::underlying_type_t<T>>(j, path));
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_null()) return;
    out = WholeNumber<T>(j, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_null()) return;
    if (!j.is_number()) Fail(path, "a number", j);
    double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
      throw RangeError(path, j.dump(), RangeOf<T>());
    out = static_cast<T>(d);
  } else {
    out = j.get<T>();
  }
}

inline std::string_view StripBom(std::string_view text) {
  if (text.size() >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF)
    text.remove_prefix(3);
  return text;
}

// [SECTION] Parsing

// A parsed document, with the text of every number written as a float, by member path, so a
// range error can quote it exactly ("3e9", not 3000000000.0).
struct Document {
  Value root;
  std::unordered_map<std::string, std::string> floatsAsWritten;
};

// Builds the value from the parser's events, refusing nesting past kMaxDepth as it opens, so a
// deep document never reaches the library's recursive copy, dump or destruction.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(Document& doc) : doc_(doc) {}
  const std::string& error() const { return error_; }

  bool null() { Put(nullptr); return true; }
  bool boolean(bool v) { Put(v); return true; }
  bool number_integer(Value::number_integer_t v) { Put(v); return true; }
  bool number_unsigned(Value::number_unsigned_t v) { Put(v); return true; }
  bool number_float(Value::number_float_t v, const std::string& written) {
    doc_.floatsAsWritten[PathOfNext()] = written;
    // An integer too long for 64 bits arrives rounded, and -9223372036854775809 would round
    // into range; one step further from zero keeps it out of every whole-number field.
    if (written.find_first_of(".eE") == std::string::npos) v = std::nextafter(v, v < 0 ? -HUGE_VAL : HUGE_VAL);
    Put(v);
    return true;
  }
  bool string(std::string& v) { Put(std::move(v)); return true; }
  bool binary(Value::binary_t& v) { Put(Value::binary(std::move(v))); return true; }
  bool start_object(size_t) { return Open(Value::object()); }
  bool start_array(size_t) { return Open(Value::array()); }
  bool key(std::string& k) { key_ = std::move(k); return true; }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  template <class Exception>
  bool parse_error(size_t, const std::string&, const Exception& e) {
    error_ = std::string("not valid JSON: ") + e.what();
    return false;
  }

 private:
  // An open list or object, and where it sits in its parent: a member name or a list index.
  struct Open_ {
    Value* value;
    std::string key;
    size_t index;
  };

  // The path of the value the parser delivers next; built only for floats and errors.
  std::string PathOfNext() const {
    std::string path;
    auto append = [&](const Value* parent, const std::string& key, size_t index) {
      if (parent->is_array()) path += "[" + std::to_string(index) + "]";
      else path += (path.empty() ? "" : ".") + key;
    };
    for (size_t k = 1; k < open_.size(); ++k) append(open_[k - 1].value, open_[k].key, open_[k].index);
    if (!open_.empty()) append(open_.back().value, key_, open_.back().value->size());
    return path;
  }
  Value* Put(Value v) {
    if (open_.empty()) { doc_.root = std::move(v); return &doc_.root; }
    Value& top = *open_.back().value;
    if (top.is_array()) { top.push_back(std::move(v)); return &top.back(); }
    Value& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  bool Open(Value container) {
    if (open_.size() >= kMaxDepth) {
      std::string where = PathOfNext();
      constexpr size_t kShown = 80;
      if (where.size() > kShown) where = where.substr(0, kShown) + "...";
      error_ = "lists and objects nested more than " + std::to_string(kMaxDepth) + " deep at " +
               (where.empty() ? std::string("the document") : where);
      return false;
    }
    size_t index = open_.empty() ? 0 : open_.back().value->size();
    bool inObject = !open_.empty() && open_.back().value->is_object();
    Value* slot = Put(std::move(container));
    // As in writing: a growing object copies its members, so small ones get their room at once.
    if (slot->is_object()) slot->get_ref<Value::object_t&>().reserve(4);
    open_.push_back({slot, inObject ? key_ : std::string(), index});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Document& doc_;
  std::vector<Open_> open_;
  std::string key_;
  std::string error_;
};

inline Document ParseDocument(std::string_view text) {
  Document doc;
  DocumentBuilder builder(doc);
  if (!Value::sax_parse(StripBom(text), &builder)) throw ReadError(builder.error());
  return doc;
}

inline Value Parse(std::string_view text) { return ParseDocument(text).root; }

// Reads text into a record; throws ReadError naming what was wrong.
template <class T>
void Read(std::string_view text, T& out) {
  Document doc = ParseDocument(text);
  try {
    FromValue(doc.root, out, "");
  } catch (const RangeError& e) {
    auto it = doc.floatsAsWritten.find(e.path());
    if (it == doc.floatsAsWritten.end()) throw;
    throw e.AsWritten(it->second);
  }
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
