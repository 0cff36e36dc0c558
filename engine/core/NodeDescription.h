// What a node tells about itself beyond its transform, for the scene dump of the scripted runner
// and for tests: a skeleton its current animation, a label its text. Game thread only.
#pragma once
#include <string>
#include <vector>

namespace engine {

/// Ordered key/value pairs; values are text, numbers or flags.
class NodeDescription {
 public:
  enum class Kind { Text, Number, Flag };
  struct Field {
    std::string key;
    Kind kind = Kind::Text;
    std::string text;
    double number = 0;
    bool flag = false;
  };

  void setText(const std::string& key, const std::string& value) { put(key).text = value; }
  void setNumber(const std::string& key, double value) {
    Field& f = put(key);
    f.kind = Kind::Number;
    f.number = value;
  }
  void setFlag(const std::string& key, bool value) {
    Field& f = put(key);
    f.kind = Kind::Flag;
    f.flag = value;
  }
  const std::vector<Field>& fields() const { return fields_; }
  /// The field with this key, or null.
  const Field* find(const std::string& key) const {
    for (const Field& f : fields_) {
      if (f.key == key) return &f;
    }
    return nullptr;
  }

 private:
  // A key set twice keeps its first place and takes the new value.
  Field& put(const std::string& key) {
    for (Field& f : fields_) {
      if (f.key == key) {
        f = Field{key};
        return f;
      }
    }
    fields_.push_back(Field{key});
    return fields_.back();
  }
  std::vector<Field> fields_;
};

}  // namespace engine
