#pragma once
// The worker scripts of an Audience Builder room. Each version names them as media rooms do
// (media::Scripts): by the computation that runs them, in the folder that stores the text,
// "ab_media/<folder>/scripts/<computation>.py", one file for every version that runs it; the rooms
// of v2 on ingest only the embeddings, and leave the other four ingestion scripts unused.
#include <string>
#include <string_view>

#include "zrc/media/version.hpp"

namespace zrc::ab_media::shared {

using media::Scripts;

// The asset of the script that the computation NAME runs: its own, but for the lookalike trigger,
// which runs the one text of both run-create triggers.
inline std::string script_of(const Scripts& scripts, std::string_view name) {
    return scripts.asset(name == "run_create_audience_user_list_lal" ? "run_create_audience_user_list" : name);
}

}  // namespace zrc::ab_media::shared
