#include "json/value.hpp"

#include <optional>

#include "json/json.hpp"
#include "json/number.hpp"

namespace zrc::json {

Value Value::boolean(bool b) {
    Value v;
    v.kind_ = Kind::boolean;
    v.scalar_.b = b;
    return v;
}

Value Value::unsigned_int(std::uint64_t u) {
    Value v;
    v.kind_ = Kind::unsigned_int;
    v.scalar_.u = u;
    return v;
}

Value Value::signed_int(std::int64_t i) {
    Value v;
    v.kind_ = Kind::signed_int;
    v.scalar_.i = i;
    return v;
}

Value Value::floating(double f) {
    Value v;
    v.kind_ = Kind::floating;
    v.scalar_.f = f;
    return v;
}

Value Value::string(std::string s) {
    Value v;
    v.kind_ = Kind::string;
    v.string_ = std::move(s);
    return v;
}

Value Value::array() { return array(std::vector<Value>()); }
Value Value::object() { return object(std::vector<Member>()); }

Value Value::array(std::vector<Value> items) {
    Value v;
    v.kind_ = Kind::array;
    v.items_ = std::move(items);
    return v;
}

Value Value::object(std::vector<Member> members) {
    Value v;
    v.kind_ = Kind::object;
    v.members_ = std::move(members);
    return v;
}

bool Value::operator==(const Value& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::null: return true;
        case Kind::boolean: return scalar_.b == other.scalar_.b;
        case Kind::unsigned_int: return scalar_.u == other.scalar_.u;
        case Kind::signed_int: return scalar_.i == other.scalar_.i;
        case Kind::floating: return scalar_.f == other.scalar_.f;
        case Kind::string: return string_ == other.string_;
        case Kind::array: return items_ == other.items_;
        case Kind::object: return members_ == other.members_;
    }
    return false;
}

Unexpected Value::unexpected() const {
    switch (kind_) {
        case Kind::null: return Unexpected::of(Unexpected::Kind::null);
        case Kind::boolean: return Unexpected::boolean(as_bool());
        case Kind::unsigned_int: return Unexpected::unsigned_int(as_unsigned());
        case Kind::signed_int: return Unexpected::signed_int(as_signed());
        case Kind::floating: return Unexpected::floating(as_double());
        case Kind::string: return Unexpected::string(as_string());
        case Kind::array: return Unexpected::of(Unexpected::Kind::sequence);
        case Kind::object: break;
    }
    return Unexpected::of(Unexpected::Kind::map);
}

namespace {

std::optional<Number> number(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::unsigned_int: return Number::of_unsigned(v.as_unsigned());
        case Value::Kind::signed_int: return Number::of_signed(v.as_signed());
        case Value::Kind::floating: return Number::of_float(v.as_double());
        default: return std::nullopt;
    }
}

void visit_items(const Value& v, SeqVisitor visit);
void visit_members(const Value& v, MapVisitor visit);

[[noreturn]] void unit_variant_found(const char* wanted) {
    throw invalid_type(Unexpected::of(Unexpected::Kind::unit_variant), expected(wanted));
}

// Reads a buffered value. Its errors have no position; where the value sits inside a text, the
// text reader gives them the position at which they surface.
class ValueSource final : public Source {
public:
    explicit ValueSource(const Value& v) : v_(&v) {}

    bool read_bool() override {
        if (v_->kind() != Value::Kind::boolean) throw invalid_type(v_->unexpected(), expected("a boolean"));
        return v_->as_bool();
    }

    std::uint64_t read_unsigned(std::uint64_t max, std::string_view type_name) override {
        return to_unsigned(number_or_fail(type_name), max, type_name);
    }

    std::int64_t read_signed(std::int64_t min, std::int64_t max, std::string_view type_name) override {
        return to_signed(number_or_fail(type_name), min, max, type_name);
    }

    double read_f64() override { return to_f64(number_or_fail("f64")); }
    float read_f32() override { return to_f32(number_or_fail("f32")); }

    void read_string(std::string& out) override {
        if (v_->kind() != Value::Kind::string) throw invalid_type(v_->unexpected(), expected("a string"));
        out = v_->as_string();
    }

    bool read_none() override { return v_->is_null(); }

    void read_unit(const Expected& wanted) override {
        if (!v_->is_null()) throw invalid_type(v_->unexpected(), wanted);
    }

    void read_seq(const Expected& wanted, SeqVisitor visit) override {
        if (v_->kind() != Value::Kind::array) throw invalid_type(v_->unexpected(), wanted);
        visit_items(*v_, visit);
    }

    void read_map(const Expected& wanted, MapVisitor visit) override {
        if (v_->kind() != Value::Kind::object) throw invalid_type(v_->unexpected(), wanted);
        visit_members(*v_, visit);
    }

    void read_struct(const Expected& wanted, SeqVisitor visit_seq, MapVisitor visit_map) override {
        if (v_->kind() == Value::Kind::array) return visit_items(*v_, visit_seq);
        if (v_->kind() == Value::Kind::object) return visit_members(*v_, visit_map);
        throw invalid_type(v_->unexpected(), wanted);
    }

    void read_enum(const EnumInfo& info, EnumVisitor visit) override;

    std::size_t read_variant_name(const EnumInfo& info) override {
        if (v_->kind() == Value::Kind::string) {
            const std::size_t index = info.find(v_->as_string());
            if (index == info.count) throw unknown_variant(v_->as_string(), info.names, info.count);
            return index;
        }
        if (v_->kind() == Value::Kind::unsigned_int) {
            if (v_->as_unsigned() < info.count) return static_cast<std::size_t>(v_->as_unsigned());
            Expected wanted{};
            wanted.form = Expected::Form::variant_index;
            wanted.count = info.count;
            throw invalid_value(v_->unexpected(), wanted);
        }
        throw invalid_type(v_->unexpected(), expected("variant identifier"));
    }

    std::size_t read_tagged(std::string_view tag, const Expected& wanted, const EnumInfo& info, Value& rest) override {
        if (v_->kind() == Value::Kind::object) {
            std::size_t index = info.count;
            bool found = false;
            std::vector<Member> members;
            for (const Member& m : v_->members()) {
                if (m.key == tag) {
                    if (found) throw duplicate_field(tag);
                    index = ValueSource(m.value).read_variant_name(info);
                    found = true;
                } else {
                    members.push_back(m);
                }
            }
            if (!found) throw missing_field(tag);
            rest = Value::object(std::move(members));
            return index;
        }
        if (v_->kind() == Value::Kind::array) {
            const auto& items = v_->items();
            if (items.empty()) throw missing_field(tag);
            const std::size_t index = ValueSource(items.front()).read_variant_name(info);
            rest = Value::array(std::vector<Value>(items.begin() + 1, items.end()));
            return index;
        }
        throw invalid_type(v_->unexpected(), wanted);
    }

    void read_value(Value& out) override { out = *v_; }
    const Value* buffered() const noexcept override { return v_; }
    void skip() override {}

private:
    Number number_or_fail(std::string_view type_name) const {
        if (auto n = number(*v_)) return *n;
        throw invalid_type(v_->unexpected(), expected(type_name));
    }

    const Value* v_;
};

// The content of a one-key union's member: the value under its key, or none for a bare name.
class Access final : public VariantAccess {
public:
    explicit Access(const Value* content) : content_(content) {}

    // Once buffered, a member without content may hold null or an empty object, which stands for no
    // content too: {"published":{}} names "published".
    void unit() override {
        if (content_ && !(content_->kind() == Value::Kind::object && content_->members().empty())) {
            ValueSource(*content_).read_unit(expected("unit"));
        }
    }

    Source& newtype() override {
        if (!content_) unit_variant_found("newtype variant");
        source_.emplace(*content_);
        return *source_;
    }

    void tuple(const Expected&, SeqVisitor visit) override {
        if (!content_) unit_variant_found("tuple variant");
        if (content_->kind() != Value::Kind::array) throw invalid_type(content_->unexpected(), expected("tuple variant"));
        visit_items(*content_, visit);
    }

    void record(const Expected&, SeqVisitor visit_seq, MapVisitor visit_map) override {
        if (!content_) unit_variant_found("struct variant");
        if (content_->kind() == Value::Kind::array) return visit_items(*content_, visit_seq);
        if (content_->kind() == Value::Kind::object) return visit_members(*content_, visit_map);
        throw invalid_type(content_->unexpected(), expected("struct variant"));
    }

private:
    const Value* content_;
    std::optional<ValueSource> source_;
};

class Items final : public SeqAccess {
public:
    explicit Items(const std::vector<Value>& items) : items_(items) {}
    Source* next() override {
        if (index_ == items_.size()) return nullptr;
        element_.emplace(items_[index_++]);
        return &*element_;
    }
    std::size_t taken() const noexcept { return index_; }

private:
    const std::vector<Value>& items_;
    std::size_t index_ = 0;
    std::optional<ValueSource> element_;
};

class Members final : public MapAccess {
public:
    explicit Members(const std::vector<Member>& members) : members_(members) {}
    bool next_key(std::string_view& key) override {
        if (index_ == members_.size()) return false;
        key = members_[index_++].key;
        return true;
    }
    Source& value() override {
        value_.emplace(members_[index_ - 1].value);
        return *value_;
    }
    std::size_t taken() const noexcept { return index_; }

private:
    const std::vector<Member>& members_;
    std::size_t index_ = 0;
    std::optional<ValueSource> value_;
};

// The reader of a sequence must take every element.
void visit_items(const Value& v, SeqVisitor visit) {
    Items items(v.items());
    visit(items);
    if (items.taken() < v.items().size()) {
        Expected wanted{};
        wanted.form = Expected::Form::in_sequence;
        wanted.count = items.taken();
        throw invalid_length(v.items().size(), wanted);
    }
}

void visit_members(const Value& v, MapVisitor visit) {
    Members members(v.members());
    visit(members);
    if (members.taken() < v.members().size()) {
        Expected wanted{};
        wanted.form = Expected::Form::in_map;
        wanted.count = members.taken();
        throw invalid_length(v.members().size(), wanted);
    }
}


void ValueSource::read_enum(const EnumInfo& info, EnumVisitor visit) {
    const Value* content = nullptr;
    std::string_view name;
    if (v_->kind() == Value::Kind::object) {
        if (v_->members().size() != 1) {
            throw invalid_value(Unexpected::of(Unexpected::Kind::map), expected("map with a single key"));
        }
        name = v_->members()[0].key;
        content = &v_->members()[0].value;
    } else if (v_->kind() == Value::Kind::string) {
        name = v_->as_string();
    } else {
        throw invalid_type(v_->unexpected(), expected("string or map"));
    }
    const std::size_t index = info.find(name);
    if (index == info.count) throw unknown_variant(name, info.names, info.count);
    Access access(content);
    visit(index, access);
}

}  // namespace

void read_buffered(const Value& value, FunctionRef<void(Source&)> read) {
    ValueSource source(value);
    read(source);
}

}  // namespace zrc::json
