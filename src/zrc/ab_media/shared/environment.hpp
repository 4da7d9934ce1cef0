#pragma once
// The graph of Audience Builder rooms whose tables are validated (computation versions v2 on):
// every Python computation runs in the room's own virtual environment "zt_media_dav_python", the
// four uploaded tables reach the computations only through their validated outputs, and the
// embeddings alone are ingested. Its two shapes, env_graph (v2, v3) and lab_rules_graph (v4 on),
// differ only in how they call their validation builder and in the grants of a Shape.
#include <functional>
#include <string_view>
#include <vector>

#include "zrc/ab_media/shared/computations.hpp"
#include "zrc/ab_media/shared/scripts.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/compiler.hpp"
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

// The validation nodes of TABLE with CONFIG, dropping invalid rows when asked.
using ValidateTable =
    std::function<void(std::string_view table, const validation_config::ValidationConfig& config, bool drop_invalid_rows)>;

// Every element of the room but its participants, and the permissions of every role, with the
// package ARCHIVE and SCRIPTS. SHAPE says where the validation environments are and who reads the
// audiences' ingestion report. Throws CompileError.
void add_environment_room(media::Compiler& c, std::string_view archive, const Scripts& scripts, Shape shape,
                          const ValidateTable& validate);

}  // namespace zrc::ab_media::shared
