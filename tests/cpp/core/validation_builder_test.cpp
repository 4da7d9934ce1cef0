// The validation node builders v2 to v15: the nodes each version appends, in order, with their
// commands, mounts, dependencies, flags and contents, read back from the encoded elements.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "elements_messages.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/static_content/static_content.hpp"
#include "wire/message.hpp"
#include "zrc/assets.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/error/error.hpp"
#include "zrc/validation/builders.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace sc = zrc::static_content_worker;
namespace val = zrc::validation;
namespace w = zrc::wire;
namespace vc = validation_config;
using zrc::elements::Writer;
using Messages = std::vector<dr::ConfigurationElement>;
using Mounts = std::vector<std::pair<std::string, std::string>>;
using Words = std::vector<std::string>;

constexpr const char* STATIC_SPEC = "static-spec";
constexpr std::uint32_t STATIC_PROTOCOL = 7;
constexpr const char* PYTHON_SPEC = "python-spec";
constexpr std::uint32_t PYTHON_PROTOCOL = 9;

// ---- reading a node back ------------------------------------------------------------------------

// One appended node as the enclave sees it.
struct Node {
    std::string id;
    std::string name;
    std::optional<std::string> content;  // static content nodes
    Words command;                       // container nodes
    Mounts mounts;
    std::vector<std::string> dependencies;
    bool logs_on_success = false;
    std::optional<cc::ProxyConfiguration> proxy;

    bool is_static() const { return content.has_value(); }
};

std::string text(const w::Bytes& b) { return std::string(b.begin(), b.end()); }

// Decodes ELEMENT and checks what every node of the builders shares: the branch, the worker of its
// kind, the exact length-delimited configuration, and the container settings.
Node read(const dr::ConfigurationElement& element) {
    Node node;
    node.id = element.id;
    const auto* compute = std::get_if<dr::ComputeNode>(&element.element);
    if (compute == nullptr) {
        ADD_FAILURE() << node.id << ": not a compute node";
        return node;
    }
    node.name = compute->node_name;
    EXPECT_FALSE(compute->rate_limiting) << node.id;
    const auto* branch = std::get_if<dr::ComputeNodeBranch>(&compute->node);
    if (branch == nullptr) {
        ADD_FAILURE() << node.id << ": not a branch";
        return node;
    }
    node.dependencies = branch->dependencies;
    const bool is_static = branch->output_format == dr::ComputeNodeOutputFormat::Raw;
    EXPECT_EQ(branch->attestation_specification_id, is_static ? STATIC_SPEC : PYTHON_SPEC) << node.id;
    EXPECT_EQ(branch->protocol, dr::ComputeNodeProtocol{is_static ? STATIC_PROTOCOL : PYTHON_PROTOCOL}) << node.id;
    if (is_static) {
        auto config = w::decode_length_delimited<sc::StaticContentWorkerConfiguration>(branch->config);
        EXPECT_EQ(w::encode_length_delimited(config), branch->config) << node.id;
        const auto* content = std::get_if<sc::StaticContent>(&config.configuration);
        node.content = content ? text(content->content) : "<not content>";
    } else {
        EXPECT_EQ(branch->output_format, dr::ComputeNodeOutputFormat::Zip) << node.id;
        auto config = w::decode_length_delimited<cc::ContainerWorkerConfiguration>(branch->config);
        EXPECT_EQ(w::encode_length_delimited(config), branch->config) << node.id;
        const auto* image = std::get_if<cc::StaticImage>(&config.configuration);
        if (image == nullptr) {
            ADD_FAILURE() << node.id << ": no static image";
            return node;
        }
        node.command = image->command;
        for (const auto& m : image->mount_points) node.mounts.emplace_back(m.path, m.dependency);
        EXPECT_EQ(image->output_path, "/output") << node.id;
        EXPECT_TRUE(image->enable_logs_on_error) << node.id;
        node.logs_on_success = image->enable_logs_on_success;
        EXPECT_FALSE(image->minimum_container_memory_size) << node.id;
        EXPECT_FALSE(image->extra_chunk_cache_size_to_available_memory_ratio) << node.id;
        node.proxy = image->proxy_configuration;
    }
    return node;
}

// The elements ELEMENTS holds, which must be written as the engine writes them.
Messages messages(const Writer& elements) {
    EXPECT_EQ(elements.bytes(), elements_test::engine_encoding(elements));
    return elements_test::messages_of(elements);
}

std::vector<Node> read_all(const Writer& elements, std::size_t from = 0) {
    const Messages all = messages(elements);
    std::vector<Node> nodes;
    for (std::size_t i = from; i < all.size(); ++i) nodes.push_back(read(all[i]));
    return nodes;
}

std::vector<std::string> ids(const Writer& elements, std::size_t from = 0) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < elements.size(); ++i) out.emplace_back(elements.id(i));
    return out;
}

// A writer holding BEFORE.
Writer writer_of(const Messages& before) {
    Writer writer;
    for (const auto& element : before) writer.add(element);
    return writer;
}

const Node& find(const std::vector<Node>& nodes, const std::string& id) {
    for (const auto& n : nodes)
        if (n.id == id) return n;
    static const Node none{};
    ADD_FAILURE() << "no node " << id;
    return none;
}

// ---- what the versions should append -------------------------------------------------------------

// A container as the node tables give it; a static node has no command.
struct Expected {
    std::string id;
    Words command;
    Mounts mounts;
    std::vector<std::string> dependencies;
    bool logs_on_success = false;
    std::string name;  // when it differs from the id
};

const Words LOG_COMMAND = {"sh", "-c", "cp /input/upstream/container.log /output/ 2> /dev/null || :"};

Words table_script_command(const std::string& output, bool force_spark) {
    Words words = {"python",   "/input/run_validation.py",
                   "--input",  "/input/input_data",
                   "--config", "/input/validation_config",
                   "--bin",    "/bin/validate",
                   "--output", output,
                   "--report", "/output/validation-report.json",
                   "--types",  "/output/types"};
    if (force_spark) words.push_back("--force-spark");
    return words;
}

// The per-table containers after the validation container, for table t.
std::vector<Expected> report_and_check() {
    return {
        {"t_validation_report",
         {"cp", "/input/validation/validation-report.json", "/output/validation-report.json"},
         {{"validation", "t_validation"}},
         {"t_validation"}},
        {"t_validation_check",
         {"python", "/input/check_validation.py"},
         {{"check_validation.py", "__validation_check"}, {"validation", "t_validation"}},
         {"t_validation", "__validation_check"}},
    };
}

const Expected LOG_NODE{"t_validation_log", LOG_COMMAND, {{"upstream", "t_validation"}}, {"t_validation"}, true};

// v2 and v3 on an empty list, table t over data node d.
std::vector<Expected> without_environment(bool keep_log, const Words& command) {
    std::vector<Expected> nodes = {
        {"__validation_script"},
        {"__validation_check"},
        {"t_validation_config"},
        {"t_validation",
         command,
         {{"run_validation.py", "__validation_script"},
          {"validation_config", "t_validation_config"},
          {"input_data", "d"}},
         {"d", "__validation_script", "t_validation_config"},
         keep_log},
    };
    if (keep_log) nodes.push_back(LOG_NODE);
    for (auto& n : report_and_check()) nodes.push_back(std::move(n));
    return nodes;
}

// v8 to v15 on an empty list, table t over data node d, in environment ENV.
std::vector<Expected> with_environment(const std::string& env) {
    std::vector<Expected> nodes = {
        {env + "_env_creation_script"},
        {env + "_env_requirements"},
        {env + "_env_create",
         {"python", "/input/env_creation.py"},
         {{"env_creation.py", env + "_env_creation_script"}, {"requirements.txt", env + "_env_requirements"}},
         {env + "_env_creation_script", env + "_env_requirements"},
         true},
        {env + "_env_report",
         {"cp", "/input/custom_environment/report.json", "/output/report.json"},
         {{"custom_environment", env + "_env_create"}},
         {env + "_env_create"},
         true},
        {env + "_env_activation_script"},
        {"__validation_script"},
        {"__validation_check"},
        {"t_validation_args", {}, {}, {}, false, "t_validation_config"},
        {"t_validation_config"},
        {"t_validation",
         {"bash", "/input/env_activation.sh", "/input/run_validation.py"},
         {{"run_validation.py", "__validation_script"},
          {"validation_config", "t_validation_config"},
          {"input_data", "d"},
          {"args.json", "t_validation_args"},
          {"custom_environment", env + "_env_create"},
          {"env_activation.sh", env + "_env_activation_script"}},
         {"d", "__validation_script", "t_validation_config", "t_validation_args", env + "_env_create",
          env + "_env_activation_script"},
         true},
        LOG_NODE,
    };
    for (auto& n : report_and_check()) nodes.push_back(std::move(n));
    return nodes;
}

void expect_nodes(const std::vector<Node>& nodes, const std::vector<Expected>& expected) {
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(n.id, e.id);
        EXPECT_EQ(n.name, e.name.empty() ? e.id : e.name);
        EXPECT_EQ(n.is_static(), e.command.empty());
        EXPECT_EQ(n.command, e.command);
        EXPECT_EQ(n.mounts, e.mounts);
        EXPECT_EQ(n.dependencies, e.dependencies);
        EXPECT_EQ(n.logs_on_success, e.logs_on_success);
        // Only the environment's creation node may reach the network, through its proxy.
        EXPECT_EQ(n.proxy.has_value(), e.id.ends_with("_env_create"));
    }
}

// ---- the configuration ----------------------------------------------------------------------------

// Two columns, the first hashed, and one unique key.
vc::ValidationConfig table_config() {
    using format_types::v0::FormatType;
    vc::v0::ValidationConfigV0 config;
    config.columns.push_back({.name = "email",
                              .formatType = FormatType::EMAIL,
                              .allowNull = false,
                              .hashWith = format_types::v0::HashingAlgorithm::SHA256_HEX});
    config.columns.push_back({.formatType = FormatType::INTEGER, .allowNull = true});
    config.table = vc::v0::TableValidationV0{.uniqueness = vc::v0::UniquenessValidationRule{{{{0}}}}};
    return vc::ValidationConfig{std::move(config)};
}

// table_config() as the configuration node holds it: hashed columns take the hash format.
constexpr const char* TABLE_CONFIG_JSON =
    R"({"version":"v0","config":{"columns":[{"name":"email","formatType":"HASH_SHA256_HEX","allowNull":false},)"
    R"({"formatType":"INTEGER","allowNull":true}],"table":{"uniqueness":{"uniqueKeys":[{"columns":[0]}]}}}})";

std::string asset(std::string_view path) { return std::string(zrc::assets::get(path)); }

// ---- one call per version ---------------------------------------------------------------------------

struct Flags {
    bool parquet = false;
    bool spark = false;
    bool drop = false;
};

// Calls version V for table TABLE over data node DATA through the dispatcher, which hands V the
// flags its kind takes in the order of its argument list.
using Call = std::function<void(Writer&, const std::string& table, const std::string& data,
                                const vc::ValidationConfig&, Flags)>;

template <const auto& Builder>
Call call() {
    return [](Writer& e, const std::string& table, const std::string& data, const vc::ValidationConfig& c, Flags f) {
        val::validate_with<Builder>(
            e, {table, data, c, {STATIC_SPEC, STATIC_PROTOCOL, PYTHON_SPEC, PYTHON_PROTOCOL}, {f.parquet, f.spark, f.drop}});
    };
}

struct VersionCase {
    const char* name;
    Call add;
    std::string script;        // content of "__validation_script"
    std::string requirements;  // of the environment; empty without one
};

std::vector<VersionCase> versions() {
    const std::string table_scripts = "validation/table_validation/";
    const std::string entry = asset("validation/entry/run_validation.py");
    return {
        {"v2", call<val::v2::add_nodes_for_validation>(), asset(table_scripts + "v2/run_validation.py"), ""},
        {"v3", call<val::v3::add_nodes_for_validation>(), asset(table_scripts + "v3/run_validation.py"), ""},
        {"v4", call<val::v4::add_nodes_for_validation>(), asset(table_scripts + "v4/run_validation.py"), ""},
        {"v5", call<val::v5::add_nodes_for_validation>(), asset(table_scripts + "v5/run_validation.py"), ""},
        {"v6", call<val::v6::add_nodes_for_validation>(), asset(table_scripts + "v6/run_validation.py"), ""},
        {"v7", call<val::v7::add_nodes_for_validation>(), asset(table_scripts + "v7/run_validation.py"), ""},
        {"v8", call<val::v8::add_nodes_for_validation>(), entry, "zt_validation==0.1.1-rc2\n"},
        {"v9", call<val::v9::add_nodes_for_validation>(), entry, "zt_validation==0.1.2\n"},
        {"v10", call<val::v10::add_nodes_for_validation>(), entry, "zt_validation==0.1.3"},
        {"v11", call<val::v11::add_nodes_for_validation>(), entry, "zt_validation==0.1.4"},
        {"v12", call<val::v12::add_nodes_for_validation>(), entry, "zt_validation==0.1.5\n"},
        {"v13", call<val::v13::add_nodes_for_validation>(), entry, "zt_validation==0.1.7\n"},
        {"v14", call<val::v14::add_nodes_for_validation>(), entry, "zt_validation==0.1.8\n"},
        {"v15", call<val::v15::add_nodes_for_validation>(), entry, "zt_validation==0.2.1\n"},
    };
}

std::vector<Expected> expected_nodes(const std::string& version) {
    const Words csv = table_script_command("/output/dataset.csv", false);
    if (version == "v2" || version == "v3") return without_environment(false, csv);
    if (version == "v4" || version == "v5" || version == "v6" || version == "v7") return without_environment(true, csv);
    if (version == "v8") return with_environment("t_validation");
    return with_environment("__validation_python_env");
}

// ---- tests -------------------------------------------------------------------------------------------

TEST(ValidationBuilders, EmptyListGetsEveryNodeOfTheVersionInOrder) {
    const vc::ValidationConfig config = table_config();
    const std::string check = asset("validation/check_validation.py");
    for (const auto& v : versions()) {
        SCOPED_TRACE(v.name);
        Writer elements;
        v.add(elements, "t", "d", config, {});
        const auto nodes = read_all(elements);
        expect_nodes(nodes, expected_nodes(v.name));
        EXPECT_EQ(find(nodes, "__validation_script").content, v.script);
        EXPECT_EQ(find(nodes, "__validation_check").content, check);
        EXPECT_EQ(find(nodes, "t_validation_config").content, TABLE_CONFIG_JSON);
        if (!v.requirements.empty()) {
            const std::string env = v.name == std::string("v8") ? "t_validation" : "__validation_python_env";
            EXPECT_EQ(find(nodes, env + "_env_requirements").content, v.requirements);
            EXPECT_EQ(
                find(nodes, "t_validation_args").content,
                R"({"should_write_parquet":false,"force_spark_validation":false,"should_drop_invalid_rows":false})");
        }
    }
}

TEST(ValidationBuilders, SecondTableAppendsOnlyItsOwnNodes) {
    const vc::ValidationConfig config = table_config();
    for (const auto& v : versions()) {
        SCOPED_TRACE(v.name);
        Writer elements;
        v.add(elements, "t", "d", config, {});
        const std::size_t first = elements.size();
        v.add(elements, "u", "u", config, {});
        std::vector<std::string> expected;
        const std::string name = v.name;
        if (name == "v8")
            for (const char* s :
                 {"_env_creation_script", "_env_requirements", "_env_create", "_env_report", "_env_activation_script"})
                expected.push_back(std::string("u_validation") + s);
        if (!v.requirements.empty()) expected.push_back("u_validation_args");
        expected.push_back("u_validation_config");
        expected.push_back("u_validation");
        if (name != "v2" && name != "v3") expected.push_back("u_validation_log");
        expected.push_back("u_validation_report");
        expected.push_back("u_validation_check");
        EXPECT_EQ(ids(elements, first), expected);
        // The table's own node is its data: mounted as "input_data" and its first dependency.
        const Node validation = find(read_all(elements, first), "u_validation");
        EXPECT_EQ(validation.mounts.at(2), std::make_pair(std::string("input_data"), std::string("u")));
        EXPECT_EQ(validation.dependencies.front(), "u");
        // The same table again appends its nodes again (v8 finds the table's environment).
        const std::size_t second = elements.size();
        v.add(elements, "u", "u", config, {});
        EXPECT_EQ(ids(elements, second),
                  std::vector<std::string>(expected.begin() + (name == "v8" ? 5 : 0), expected.end()));
    }
}

TEST(ValidationBuilders, FlagsChangeOnlyTheCommandOrTheOptions) {
    const vc::ValidationConfig config = table_config();
    struct Case {
        const char* version;
        Flags flags;
        Words command;        // versions without an environment
        const char* options;  // versions with one
    };
    const Case cases[] = {
        {"v4", {.parquet = true}, table_script_command("/output/dataset.parquet", false), nullptr},
        {"v5", {.parquet = true, .spark = true}, table_script_command("/output/dataset.parquet", true), nullptr},
        {"v6", {.spark = true}, table_script_command("/output/dataset.csv", true), nullptr},
        {"v7", {.parquet = true}, table_script_command("/output/dataset.parquet", false), nullptr},
        {"v8",
         {.parquet = true, .drop = true},
         {},
         R"({"should_write_parquet":true,"force_spark_validation":false,"should_drop_invalid_rows":true})"},
        {"v9",
         {.parquet = true, .spark = true, .drop = true},
         {},
         R"({"should_write_parquet":true,"force_spark_validation":true,"should_drop_invalid_rows":true})"},
        {"v15",
         {.spark = true},
         {},
         R"({"should_write_parquet":false,"force_spark_validation":true,"should_drop_invalid_rows":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto all = versions();
        const auto& v = *std::find_if(all.begin(), all.end(),
                                      [&](const VersionCase& x) { return x.name == std::string(c.version); });
        Writer plain_writer, flagged_writer;
        v.add(plain_writer, "t", "d", config, {});
        v.add(flagged_writer, "t", "d", config, c.flags);
        const Messages plain = messages(plain_writer), flagged = messages(flagged_writer);
        ASSERT_EQ(ids(plain_writer), ids(flagged_writer));
        const std::string changed = c.options ? "t_validation_args" : "t_validation";
        for (std::size_t i = 0; i < plain.size(); ++i) {
            if (plain[i].id != changed) {
                EXPECT_EQ(plain[i], flagged[i]) << plain[i].id;
            }
        }
        const Node node = find(read_all(flagged_writer), changed);
        if (c.options) {
            EXPECT_EQ(node.content, c.options);
        } else {
            EXPECT_EQ(node.command, c.command);
        }
    }
}

TEST(ValidationBuilders, FlagsABuilderDoesNotTakeAreDropped) {
    // Rooms hand every builder all their switches (a data science room its forced Spark validation
    // to v2 and v3 too); a builder without a switch compiles as if it were off.
    const vc::ValidationConfig config = table_config();
    const std::pair<const char*, Flags> cases[] = {
        {"v2", {true, true, true}}, {"v3", {true, true, true}}, {"v4", {false, true, true}},
        {"v5", {false, false, true}}, {"v7", {false, false, true}},
    };
    const auto all = versions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const auto& v = *std::find_if(all.begin(), all.end(),
                                      [&](const VersionCase& x) { return x.name == std::string(c.first); });
        Writer plain, flagged;
        v.add(plain, "t", "d", config, {});
        v.add(flagged, "t", "d", config, c.second);
        EXPECT_EQ(messages(plain), messages(flagged));
    }
}

TEST(ValidationBuilders, SharedScriptsAreAddedOnlyWhenNoElementHasTheirId) {
    const vc::ValidationConfig config = table_config();
    // Any kind of element suppresses a shared node of its id; an id that only begins alike does not.
    const Messages before = {
        {.id = "__validation_script"},
        {.id = "__validation_check_"},
        {.id = "__validation_chec"},
    };
    for (const auto& v : versions()) {
        SCOPED_TRACE(v.name);
        Writer elements = writer_of(before);
        v.add(elements, "t", "d", config, {});
        const Messages all = messages(elements);
        EXPECT_EQ(Messages(all.begin(), all.begin() + 3), before);
        std::vector<std::string> shared;
        for (const std::string& id : ids(elements, 3)) {
            if (id.starts_with("__validation_s") || id.starts_with("__validation_c")) shared.push_back(id);
        }
        EXPECT_EQ(shared, std::vector<std::string>{"__validation_check"});
    }
}

TEST(ValidationBuilders, SharedEnvironmentMustBeWhole) {
    const vc::ValidationConfig config = table_config();
    const std::string env = "__validation_python_env";
    const std::string error =
        "The python environment for the validation was not constructed correctly. The environment needs to have "
        "both a creation and an activation node!";
    for (const auto& v : versions()) {
        if (v.requirements.empty() || v.name == std::string("v8")) continue;
        SCOPED_TRACE(v.name);
        // Half an environment, whatever the element's kind: refused, nothing appended.
        for (const std::string& present : {env + "_env_create", env + "_env_activation_script"}) {
            Writer elements = writer_of({{.id = present}});
            const auto written = elements.bytes();
            try {
                v.add(elements, "t", "d", config, {});
                ADD_FAILURE() << "accepted a list with only " << present;
            } catch (const zrc::error::CompileError& e) {
                EXPECT_EQ(e.text(), error);
            }
            EXPECT_EQ(elements.bytes(), written);
        }
        // A whole environment, even one of another pin, is used as it is.
        Writer elements = writer_of({{.id = env + "_env_activation_script"}, {.id = env + "_env_create"}});
        v.add(elements, "t", "d", config, {});
        EXPECT_EQ(ids(elements, 2),
                  (std::vector<std::string>{"__validation_script", "__validation_check", "t_validation_args",
                                            "t_validation_config", "t_validation", "t_validation_log",
                                            "t_validation_report", "t_validation_check"}));
    }
}

TEST(ValidationBuilders, TableEnvironmentIsKnownByItsActivationScript) {
    // v8 trusts an activation script to come with its environment and still mounts the latter.
    Writer elements = writer_of({{.id = "t_validation_env_activation_script"}});
    val::v8::add_nodes_for_validation(elements, "t", "t", table_config(), STATIC_SPEC, STATIC_PROTOCOL, PYTHON_SPEC,
                                      PYTHON_PROTOCOL, true, false, false);
    EXPECT_EQ(ids(elements, 1),
              (std::vector<std::string>{"__validation_script", "__validation_check", "t_validation_args",
                                        "t_validation_config", "t_validation", "t_validation_log",
                                        "t_validation_report", "t_validation_check"}));
    const Node validation = find(read_all(elements, 1), "t_validation");
    EXPECT_EQ(validation.mounts.at(4),
              std::make_pair(std::string("custom_environment"), std::string("t_validation_env_create")));
}

TEST(ValidationBuilders, CallerConfigurationIsLeftAsItWas) {
    const vc::ValidationConfig config = table_config();
    for (const auto& v : versions()) {
        Writer elements;
        v.add(elements, "t", "d", config, {});
        EXPECT_EQ(config, table_config()) << v.name;
    }
}

TEST(ValidationBuilders, ReportIdsNameTheAppendedNodes) {
    EXPECT_EQ(val::v2::VALIDATION_REPORT_FILENAME, "validation-report.json");
    EXPECT_EQ(val::v15::VALIDATION_REPORT_FILENAME, "validation-report.json");
    for (auto* report_id :
         {&val::v2::get_validation_report_id, &val::v3::get_validation_report_id, &val::v5::get_validation_report_id,
          &val::v6::get_validation_report_id, &val::v7::get_validation_report_id, &val::v8::get_validation_report_id,
          &val::v9::get_validation_report_id, &val::v12::get_validation_report_id}) {
        EXPECT_EQ(report_id("audiences"), "audiences_validation_report");
        EXPECT_EQ(report_id(""), "_validation_report");
    }
    EXPECT_EQ(val::v8::get_validation_env_report_id("t"), "t_validation_env_report");
    for (auto* env_report_id : {&val::v9::get_validation_env_report_id, &val::v10::get_validation_env_report_id,
                                &val::v11::get_validation_env_report_id, &val::v12::get_validation_env_report_id})
        EXPECT_EQ(env_report_id(), "__validation_python_env_env_report");
}

// ---- the writer's encoding and look-ups ------------------------------------------------------------

TEST(ValidationBuilders, WriterHoldsTheEngineEncodingOfItsElements) {
    const vc::ValidationConfig config = table_config();
    const Flags flag_sets[] = {{}, {.parquet = true, .spark = true, .drop = true}, {.spark = true}};
    for (const auto& v : versions()) {
        for (const Flags& flags : flag_sets) {
            SCOPED_TRACE(testing::Message() << v.name << " parquet " << flags.parquet << " spark " << flags.spark
                                            << " drop " << flags.drop);
            Writer writer;
            v.add(writer, "t", "d", config, flags);
            EXPECT_EQ(writer.bytes(), elements_test::engine_encoding(writer));
        }
    }
}

TEST(ValidationBuilders, WriterFindsTheSharedNodesWhereverTheyAre) {
    const vc::ValidationConfig config = table_config();
    const std::string env = "__validation_python_env";
    const auto leaf = [](const std::string& id) {
        return dr::ConfigurationElement{id, dr::ComputeNode{id, dr::ComputeNodeLeaf{true}, std::nullopt}};
    };
    Messages late;  // the shared nodes come after many others
    for (int i = 0; i < 40; ++i) late.push_back(leaf("leaf" + std::to_string(i)));
    const struct {
        const char* label;
        Messages before;
        std::vector<std::pair<std::string, std::string>> tables;  // table, data node
    } cases[] = {
        {"one table after another, and again", {}, {{"t", "d"}, {"u", "u"}, {"t", "d"}}},
        {"shared nodes made elsewhere",
         {{.id = "__validation_script"}, leaf(env + "_env_activation_script"), leaf(env + "_env_create"), leaf("d"),
          leaf("u_validation_env_activation_script")},
         {{"t", "d"}, {"u", "u"}}},
        {"late in a long list", late, {{"t", "d"}, {"u", "u"}, {"v", "leaf3"}}},
    };
    for (const auto& c : cases) {
        for (const auto& v : versions()) {
            SCOPED_TRACE(testing::Message() << c.label << " " << v.name);
            Writer writer = writer_of(c.before);
            std::map<std::string, int> checks;  // each table's check node, once per call
            for (const auto& [table, data] : c.tables) {
                v.add(writer, table, data, config, {.drop = true});
                ++checks[table + "_validation_check"];
            }
            // A node the tables share is there once, and every call added its table's own nodes.
            std::map<std::string, int> count;
            for (const std::string& id : ids(writer)) ++count[id];
            for (const auto& [id, n] : count) {
                if (id.starts_with("__validation")) {
                    EXPECT_EQ(n, 1) << id;
                } else if (id.ends_with("_validation_check")) {
                    EXPECT_EQ(n, checks[id]) << id;
                }
            }
            EXPECT_EQ(writer.bytes(), elements_test::engine_encoding(writer));
        }
    }
}

}  // namespace
