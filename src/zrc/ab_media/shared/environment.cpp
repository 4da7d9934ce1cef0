#include "zrc/ab_media/shared/environment.hpp"

#include <array>
#include <string>
#include <utility>

#include "text/concat.hpp"
#include "zrc/ab_media/shared/config.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/table_configs.hpp"
#include "zrc/media/version.hpp"
#include "zrc/python_env/python_env.hpp"

namespace zrc::ab_media::shared {

namespace {

namespace vc = validation_config::v0;
using format_types::v0::FormatType;
using text::concat;

// The tables that are validated, in the order of their leaves.
constexpr std::array<std::string_view, 4> TABLES = {"audiences", "matching", "segments", "demographics"};

// The last component of PATH, as a path library names a file: repeated and trailing separators
// and "." components do not count; a path that ends in ".." or names nothing has no file name.
std::string_view file_name(std::string_view path) {
    std::string_view last;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") last = part;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (last.empty() || last == "..") throw error::CompileError("Unable to get file name");
    return last;
}

// The script node NAME + "_script.py" ("_script" for an ingestion), holding the script of NAME,
// and its container at "/input/" + ENTRY over MOUNTS, after the script's own mount point.
void add_computation(media::Compiler& c, const Scripts& scripts, std::string_view name,
                     std::vector<cc::MountPoint> mounts, std::string_view entry) {
    const std::string script_node = concat(name, entry == "ingest.py" ? "_script" : "_script.py");
    c.add_asset_node(script_node, script_of(scripts, name));
    mounts.insert(mounts.begin(), {std::string(entry), script_node});
    const std::string script_path = concat("/input/", entry);
    add_environment_container(c, {
                                     .name = name,
                                     .script_path = script_path,
                                     .mount_points = std::move(mounts),
                                     .skip_resource_settings = true,
                                 });
}

// Running NODE and reading its result.
void run(std::vector<media::Grant>& grants, std::string_view node, media::Roles roles) {
    grants.push_back({media::P::execute_compute(node), roles});
    grants.push_back({media::P::retrieve_compute_result(node), roles});
}

}  // namespace

const std::string_view ENVIRONMENT_REQUIREMENTS =
    "# Last version that works with typing_extensions v4.7.1.\n"
    "# With version 30.1.0 or later they start importinv ReadOnly from typing_extensions\n"
    "# which does not exist in v4.7.1\n"
    "howso-engine==30.0.8";

void add_environment_container(media::Compiler& c, media::ContainerNode node) {
    python_env::add_python_env_activation(node.name, c.elements, {c.driver_attestation_id, c.driver_worker_protocol});
    const std::string_view script = file_name(node.script_path);
    std::vector<std::string> command = python_env::get_python_command(ENVIRONMENT, node.name, script, node.mount_points);
    c.add_container_node(std::move(node), std::move(command));
}

validation_config::ValidationConfig advertiser_validation_config(FormatType matching_id_format) {
    validation_config::ValidationConfig config = media::advertiser_validation_config(matching_id_format);
    std::get<vc::ValidationConfigV0>(config).table->uniqueness = vc::UniquenessValidationRule{{vc::ColumnTuple{{0, 1}}}};
    return config;
}

void add_environment_room(media::Compiler& c, std::string_view archive, const Scripts& scripts,
                          const Validation& validation, AudiencesReport audiences_report) {
    const Switches on(c.features);
    // Each table is validated in an environment of its own up to validation builder v8.
    const Shape shape{validation.environment == validation::frame::Environment::per_table
                          ? Tables::validated_per_table
                          : Tables::validated_in_shared_environment,
                      audiences_report};

    c.add_static_node("config.json", AbMediaConfigV0::of_room(c.record.modelEvaluation, c.features).to_json());
    python_env::add_python_env_creation(ENVIRONMENT, c.elements, ENVIRONMENT_REQUIREMENTS,
                                        {c.driver_attestation_id, c.driver_worker_protocol},
                                        {c.python_attestation_id, c.python_worker_protocol});
    c.add_asset_node("zt_media_dav", archive);
    c.add_attestation_specifications();

    // Hashed matching ids are hex digests, whatever their format before hashing.
    const FormatType format = c.record.hashMatchingIdWith ? FormatType::HASH_SHA256_HEX : c.record.matchingIdFormat;
    // The publisher's tables are validated as data labs validate them.
    const validation_config::ValidationConfig configs[] = {
        advertiser_validation_config(format), media::matching_validation_config(format, std::nullopt),
        media::segments_validation_config(), media::demographics_validation_config()};
    const bool drop_invalid_rows = c.has(feature_name::DROP_INVALID_ROWS);
    for (std::size_t t = 0; t < TABLES.size(); ++t) {
        c.add_leaf(std::string(TABLES[t]), t < 2, true);
        validation.add_nodes(c.elements,
                             media::table_validation(c, TABLES[t], configs[t], {true, false, drop_invalid_rows}));
    }
    c.add_leaf("embeddings", false, true);
    c.add_leaf("audiences.json", false, false);

    add_computation(c, scripts, INGEST_EMBEDDINGS.name, inputs_of(INGEST_EMBEDDINGS, on, shape.tables), "ingest.py");
    add_computations(c, on, shape.tables,
                     [&](std::string_view name, std::vector<cc::MountPoint> mounts, std::string_view entry) {
                         add_computation(c, scripts, name, std::move(mounts), entry);
                     });

    std::vector<media::Grant> grants;
    run(grants, python_env::get_env_report_id(ENVIRONMENT), PARTICIPANTS | media::SERVICE);
    c.add_permissions(grants);
    if (on.debug) {
        c.add_debug_companions(PARTICIPANTS);
        grants.clear();
        for (std::string_view table : TABLES) {
            run(grants, concat(table, "_validation"), PARTICIPANTS);
            run(grants, concat(table, "_validation_log"), PARTICIPANTS);
        }
        c.add_permissions(grants);
    }
    add_grants(c, on, shape);
    c.add_authentication_method();
}

}  // namespace zrc::ab_media::shared
