#pragma once
// The graph of Audience Builder rooms whose tables are validated (computation versions v2 on):
// every Python computation runs in the room's own virtual environment "zt_media_dav_python", the
// four uploaded tables reach the computations only through their validated outputs, and the
// embeddings alone are ingested. Its two shapes, v2_shape (v2, v3) and v4_shape (v4 on),
// differ only in the grants of a Shape.
#include <string_view>
#include <vector>

#include "zrc/ab_media/shared/computations.hpp"
#include "zrc/ab_media/shared/scripts.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/validation/builders.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::ab_media::shared {

// The room's Python environment, and the pinned requirements it is created from (their comments
// are part of the requirements file).
inline constexpr std::string_view ENVIRONMENT = "zt_media_dav_python";
extern const std::string_view ENVIRONMENT_REQUIREMENTS;

// A container that runs its script in the room's environment: the script's activation node,
// then the container, which also mounts the packed environment and the activation script.
// Throws CompileError "Unable to get file name" when the script path names no file.
void add_environment_container(media::Compiler& c, media::ContainerNode node);

// The validation rules of the advertiser's audiences table: each matching id and audience type
// once. The publisher's tables are validated by the rules of the data labs that publish them.
validation_config::ValidationConfig advertiser_validation_config(format_types::v0::FormatType matching_id_format);

// How the tables are validated: the nodes of a version's builder (validation_of, below) and the
// environment they run in, which decides who reads its report: each table's environment its
// publisher, or the one environment of the room's tables every user.
struct Validation {
    validation::ValidateTable add_nodes;
    validation::frame::Environment environment;
};

// The validation of a table by BUILDER (validation::vN::add_nodes_for_validation): its data set
// written as Parquet, with the switch that drops invalid rows (a builder that would drop either
// does not compile).
template <const auto& Builder>
inline constexpr Validation validation_of{
    &validation::validate_with<Builder, validation::frame::Options{.write_parquet = true, .drop_invalid_rows = true}>,
    Builder.version.environment,
};

// Every element of the room but its participants, and the permissions of every role, with the
// package ARCHIVE and SCRIPTS, the tables validated by VALIDATION. AUDIENCES_REPORT says who reads
// the audiences' ingestion report. Throws CompileError.
void add_environment_room(media::Compiler& c, std::string_view archive, const Scripts& scripts,
                          const Validation& validation, AudiencesReport audiences_report);

}  // namespace zrc::ab_media::shared
