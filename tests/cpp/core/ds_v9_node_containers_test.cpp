// The V9 kinds run in containers: scripting, synthetic data and matching.
#include <gtest/gtest.h>

#include "core/ds_v9_node_support.hpp"
#include "messages/synthetic_data/synthetic_data.hpp"

using namespace ds_v9_test;
namespace sd = zrc::synthetic_data_worker;

namespace {

std::string scripting(const std::string& language, const std::string& dependencies, const std::string& additional = "[]",
                      const std::string& extra = "", const std::string& static_id = "static",
                      const std::string& scripting_id = "python") {
    return R"({"staticContentSpecificationId":")" + static_id + R"(","scriptingSpecificationId":")" + scripting_id +
           R"(","scriptingLanguage":)" + language + R"(,"output":"anything","mainScript":{"name":"m.py","content":"x = 1"},"additionalScripts":)" +
           additional + R"(,"dependencies":)" + dependencies + R"(,"enableLogsOnError":true,"enableLogsOnSuccess":false)" + extra + "}";
}

const std::string no_environment = R"({"python":{}})";

TEST(V9Scripting, PythonRunsTheUsersScriptInsideTheWrapper) {
    Room room;
    room.add(raw_leaf("d", "data"));
    room.add(computation("n", "N", "scripting", scripting(no_environment, R"(["d"])", R"([{"name":"util.py","content":"u"}])")));
    const auto elements = room.compile("n");
    ASSERT_EQ(ids(elements), (Strings{"n_script_0", "n_main_script", "n_main_script_wrapped", "n_container"}));
    EXPECT_EQ(frame_of(elements[0]), "util.py static@3 raw");
    EXPECT_EQ(content_of(elements[0]), "u");
    EXPECT_EQ(frame_of(elements[1]), "m.py static@3 raw");
    EXPECT_EQ(content_of(elements[1]),
              "import traceback\nimport os\nimport sys\nfrom zantrel_util.error import catch_safe_error\n\n\n"
              "transform_paths = [\n    lambda path: path.replace(\"__main_script.py\", \"main_script.py\")\n]\n\n\n"
              "with catch_safe_error(transform_paths):\n    sys.path.append(\"/input\")\n    import __main_script\n");
    EXPECT_EQ(frame_of(elements[2]), "m.py_wrapped static@3 raw");
    EXPECT_EQ(content_of(elements[2]), "x = 1");

    EXPECT_EQ(frame_of(elements[3]), "N python@5 zip");
    EXPECT_EQ(branch_of(elements[3]).dependencies, (Strings{"n_main_script", "n_script_0", "d", "n_main_script_wrapped"}));
    const auto image = image_of(elements[3]);
    EXPECT_EQ(image, (cc::StaticImage{.command = {"python", "/input/script.py"},
                                      .mount_points = {{"script.py", "n_main_script"},
                                                       {"code/util.py", "n_script_0"},
                                                       {"data", "d"},
                                                       {"__main_script.py", "n_main_script_wrapped"}},
                                      .output_path = "/output",
                                      .enable_logs_on_error = true}));
}

TEST(V9Scripting, LanguagesAndEnvironments) {
    Room room;
    room.add(table_leaf("t", "T"));
    room.add(computation("r", "R", "scripting", scripting(R"("r")", R"(["t","t"])")));
    room.add(computation("e", "E", "scripting", scripting(R"({"python":{"customVirtualEnvironmentId":"env"}})", "[]")));
    room.add(computation("p", "P", "scripting", scripting(no_environment, "[]")));

    // R: no wrapper, a fixed file name, a dependency listed twice mounted twice.
    const auto r = room.compile("r");
    ASSERT_EQ(ids(r), (Strings{"r_main_script", "r_container"}));
    EXPECT_EQ(content_of(r[0]), "x = 1");
    EXPECT_EQ(branch_of(r[1]).dependencies,
              (Strings{"r_main_script", "t_validation", "t_validation_check", "t_validation", "t_validation_check"}));
    const auto r_image = image_of(r[1]);
    EXPECT_EQ(r_image.command, (Strings{"Rscript", "/input/script.R"}));
    EXPECT_EQ(mounts_of(r_image), (Pairs{{"script.R", "r_main_script"}, {"T", "t_validation"}, {"T", "t_validation"}}));

    // A custom environment, not looked up: its node ids are formed from the id as it stands.
    const auto e = room.compile("e");
    EXPECT_EQ(branch_of(e[2]).dependencies,
              (Strings{"e_main_script", "e_main_script_wrapped", "env_env_create", "env_env_activation_script"}));
    const auto e_image = image_of(e[2]);
    EXPECT_EQ(e_image.command, (Strings{"bash", "/input/env_activation.sh", "/input/script.py"}));
    EXPECT_EQ(mounts_of(e_image), (Pairs{{"script.py", "e_main_script"},
                                         {"__main_script.py", "e_main_script_wrapped"},
                                         {"custom_environment", "env_env_create"},
                                         {"env_activation.sh", "env_env_activation_script"}}));

    const auto p = room.compile("p");
    EXPECT_EQ(ids(p), (Strings{"p_main_script", "p_main_script_wrapped", "p_container"}));
    EXPECT_EQ(branch_of(p[2]).dependencies, (Strings{"p_main_script", "p_main_script_wrapped"}));
}

TEST(V9Scripting, ContainerSettingsPassOnlyWhenPresent) {
    Room room;
    room.add(computation("a", "A", "scripting", scripting(no_environment, "[]")));
    room.add(computation("b", "B", "scripting",
                         scripting(no_environment, "[]", "[]",
                                   R"(,"minimumContainerMemorySize":0,"extraChunkCacheSizeToAvailableMemoryRatio":0.0)")));
    const auto a = image_of(room.compile("a")[2]);
    EXPECT_FALSE(a.minimum_container_memory_size);
    EXPECT_FALSE(a.extra_chunk_cache_size_to_available_memory_ratio);
    const auto b = image_of(room.compile("b")[2]);
    EXPECT_EQ(b.minimum_container_memory_size, 0u);
    EXPECT_EQ(b.extra_chunk_cache_size_to_available_memory_ratio, 0.0f);
}

TEST(V9Scripting, Refusals) {
    Room room;
    room.add(computation("s", "S", "scripting", scripting(no_environment, R"(["missing"])", "[]", "", "nowhere")));
    room.add(computation("d", "D", "scripting",
                         scripting(no_environment, R"(["missing"])", R"([{"name":"u","content":""}])", "", "static", "nowhere")));
    room.add(computation("p", "P", "scripting", scripting(R"("r")", "[]", "[]", "", "static", "nowhere")));
    room.add(raw_leaf("bad", "../etc"));
    room.add(computation("m", "M", "scripting", scripting(R"("r")", R"(["bad"])")));
    EXPECT_EQ(room.error("s"), "No enclave specification found for 'nowhere'");
    EXPECT_EQ(room.error("d"), "Node not found | d_script_0 | d_main_script | d_main_script_wrapped");
    EXPECT_EQ(room.error("p"), "No enclave specification found for 'nowhere' | p_main_script");
    // A dependency's name is its mount path, which must stay below "/input/".
    EXPECT_EQ(room.error("m"),
              "Node \"bad\" cannot be mounted as a dependency: its name \"../etc\" must be a relative path without \"..\" "
              "segments | m_main_script");
}

// ---- synthetic data ----------------------------------------------------------------------------

std::string column(int index, bool masked, const std::string& type, const std::string& mask) {
    return R"({"index":)" + std::to_string(index) + R"(,"name":"c","shouldMaskColumn":)" + (masked ? "true" : "false") +
           R"(,"dataFormat":{"isNullable":true,"dataType":")" + type + R"("},"maskType":")" + mask + R"("})";
}

std::string synthetic(const std::string& columns, const std::string& dependency, const std::string& epsilon,
                      const std::string& static_id = "static", const std::string& synth_id = "spec") {
    return R"({"staticContentSpecificationId":")" + static_id + R"(","synthSpecificationId":")" + synth_id +
           R"(","columns":)" + columns + R"(,"dependency":")" + dependency +
           R"(","outputOriginalDataStatistics":false,"epsilon":)" + epsilon + R"(,"enableLogsOnError":false,"enableLogsOnSuccess":true})";
}

TEST(V9SyntheticData, ConfigurationOfTheMaskedColumnsThenTheGenerator) {
    Room room;
    room.add(table_leaf("t", "T"));
    room.add(computation("s", "S", "syntheticData",
                         synthetic("[" + column(0, true, "string", "email") + "," + column(3, false, "integer", "iban") + "," +
                                       column(3, true, "float", "iban") + "," + column(3, true, "integer", "genericString") + "]",
                                   "t", "0")));
    const auto elements = room.compile("s");
    ASSERT_EQ(ids(elements), (Strings{"s_configuration", "s_container"}));
    EXPECT_EQ(frame_of(elements[0]), "S_configuration static@3 raw");
    const auto content = content_of(elements[0]);
    EXPECT_EQ(static_cast<std::size_t>(content[0]) + 1, content.size());  // length-delimited
    const auto config = zrc::wire::decode_length_delimited<sd::SyntheticDataWorkerConfiguration>(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    EXPECT_EQ(config, (sd::SyntheticDataWorkerConfiguration{
                          .columns = {{0, sd::SyntheticDataColumnFormat{1, true}, sd::SyntheticDataColumnMask{7}},
                                      {3, sd::SyntheticDataColumnFormat{2, true}, sd::SyntheticDataColumnMask{10}},
                                      {3, sd::SyntheticDataColumnFormat{0, true}, sd::SyntheticDataColumnMask{0}}},
                          .output_original_data_statistics = false,
                          .epsilon = 0.0f}));
    // Index 0 and epsilon 0 are not written.
    EXPECT_EQ(content.substr(1, 12), std::string("\x0a\x0a\x12\x04\x08\x01\x10\x01\x1a\x02\x08\x07", 12));

    EXPECT_EQ(frame_of(elements[1]), "S spec@7 zip");
    EXPECT_EQ(branch_of(elements[1]).dependencies, (Strings{"s_configuration", "t_validation", "t_validation_check"}));
    EXPECT_EQ(image_of(elements[1]), (cc::StaticImage{.command = {"generate-synth-data"},
                                                      .mount_points = {{"config", "s_configuration"}, {"input", "t_validation"}},
                                                      .output_path = "/output",
                                                      .enable_logs_on_success = true}));
}

TEST(V9SyntheticData, Refusals) {
    Room room;
    room.add(computation("a", "A", "syntheticData", synthetic("[]", "missing", "1", "nowhere", "nowhere")));
    room.add(computation("b", "B", "syntheticData", synthetic("[]", "missing", "1", "static", "nowhere")));
    room.add(computation("c", "C", "syntheticData", synthetic("[]", "missing", "1")));
    EXPECT_EQ(room.error("a"), "No enclave specification found for 'nowhere'");
    EXPECT_EQ(room.error("b"), "No enclave specification found for 'nowhere' | b_configuration");
    EXPECT_EQ(room.error("c"), "No node found for 'missing' | c_configuration");
}

// ---- matching ----------------------------------------------------------------------------------

std::string match(const std::string& dependencies, const std::string& config, const std::string& static_id = "static",
                  const std::string& spec = "spec") {
    return R"({"staticContentSpecificationId":")" + static_id + R"(","specificationId":")" + spec +
           R"(","output":"o","dependencies":)" + dependencies + R"(,"config":)" + config +
           R"(,"enableLogsOnError":true,"enableLogsOnSuccess":true})";
}

const std::string query = R"("{\"query\":{\"==\":[{\"var\":\"a.id\"},{\"var\":\"b.key\"}]},\"round\":5}")";

TEST(V9Matching, MatchContainerThenFilterContainer) {
    Room room;
    room.add(table_leaf("a", "Table A"));
    room.add(raw_leaf("b", "b2"));
    room.add(computation("m", "M", "match", match(R"(["a","b"])", query)));
    const auto elements = room.compile("m");
    ASSERT_EQ(ids(elements), (Strings{"m_matching_config", "m_script", "m_match_node", "m_match_filter_script",
                                      "m_match_filter_node"}));
    EXPECT_EQ(frame_of(elements[0]), "m_matching_config static@3 raw");
    EXPECT_EQ(content_of(elements[0]),
              R"({"query":{"==":[{"var":"a.id"},{"var":"b.key"}]},"round":100,"epsilon":1,"sensitivity":10,"dependency_paths":["Table A","b2"]})");
    EXPECT_EQ(frame_of(elements[1]), "m_script static@3 raw");
    EXPECT_NE(content_of(elements[1]).find("class MatchNodeError(SafeError)"), std::string::npos);

    EXPECT_EQ(frame_of(elements[2]), "m_match_node spec@7 zip");
    EXPECT_EQ(branch_of(elements[2]).dependencies,
              (Strings{"a_validation", "a_validation_check", "b", "m_matching_config", "m_script"}));
    EXPECT_EQ(image_of(elements[2]), (cc::StaticImage{.command = {"python3", "/input/match.py"},
                                                      .mount_points = {{"Table A", "a_validation"},
                                                                       {"b2", "b"},
                                                                       {"matching_node_config.json", "m_matching_config"},
                                                                       {"match.py", "m_script"}},
                                                      .output_path = "/output",
                                                      .enable_logs_on_error = true,
                                                      .enable_logs_on_success = true}));

    EXPECT_EQ(frame_of(elements[3]), "m_match_filter_script static@3 raw");
    EXPECT_EQ(content_of(elements[3]),
              "from shutil import copytree, ignore_patterns\n"
              "copytree(\"/input/match_results\", \"/output\", dirs_exist_ok=True, ignore=ignore_patterns('dataset.csv'))\n");
    EXPECT_EQ(frame_of(elements[4]), "M spec@7 zip");
    EXPECT_EQ(branch_of(elements[4]).dependencies, (Strings{"m_match_node", "m_match_filter_script"}));
    EXPECT_EQ(mounts_of(image_of(elements[4])),
              (Pairs{{"match_results", "m_match_node"}, {"match_filter.py", "m_match_filter_script"}}));
}

TEST(V9Matching, Refusals) {
    Room room;
    room.add(raw_leaf("a", "A"));
    room.add(computation("d", "D", "match", match(R"(["a","x"])", query, "nowhere")));
    room.add(computation("s", "S", "match", match(R"(["a"])", R"("{}")", "nowhere")));
    room.add(computation("c", "C", "match", match(R"(["a"])", R"("{\"query\":{\"var\":\"a\"}} x")")));
    room.add(computation("n", "N", "match", match("[]", query, "static", "nowhere")));
    EXPECT_EQ(room.error("d"), "No node found for 'x'");
    EXPECT_EQ(room.error("s"), "No enclave specification found for 'nowhere'");
    EXPECT_EQ(room.error("c"), "Failed to deserialise Match node config");
    EXPECT_EQ(room.error("n"), "No enclave specification found for 'nowhere' | n_matching_config | n_script");
}

}  // namespace
