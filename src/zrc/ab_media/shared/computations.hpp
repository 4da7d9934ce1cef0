#pragma once
// The computations of an Audience Builder room and the grants on them, named once for the three
// shapes of its graph (v0_shape, v2_shape, v4_shape). A row says what a computation
// reads and which features switch it on; a shape says only how it lays out a computation (its
// script node and container) and how its tables reach the computations: through the ingestion
// nodes of v0 and v1 rooms, or through the validation nodes of later rooms.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "zrc/media/compiler.hpp"

namespace zrc::ab_media::shared {

namespace cc = kelvo_container_worker_api::proto::compute_container;
using media::Features;

// Every participant but the model quality service.
inline constexpr media::Roles PARTICIPANTS =
    media::ADVERTISER | media::PUBLISHER | media::OBSERVER | media::AGENCY | media::DATA_PARTNER;

// What the features switch on, each an exact whole-entry search of the feature list.
struct Switches {
    bool lookalike;
    bool insights;
    bool debug;
    bool remarketing;
    bool rule_based;
    bool own_audiences;  // the advertiser's own or rule-based audiences, whose seeds the overlap holds
    bool listing;        // the audience lists: lookalike or own audiences
    bool model_evaluation;  // needs lookalike models to evaluate
    bool download;          // the advertiser's own download of audience users
    bool data_partner;

    explicit Switches(const Features& features);
};

// How a shape's tables reach the computations, and which validation environments report on them.
enum class Tables : std::uint8_t {
    ingested,                  // each by an ingestion node of its own, none validated but the audiences
    validated_per_table,       // each by its validation, in an environment of its own
    validated_in_shared_environment,
};

// Who may run the report of the audiences' ingestion: its owner, while the room builds the node;
// the data partner only, in rooms that no longer build it (stored rooms carry the grants); nobody.
enum class AudiencesReport : std::uint8_t { owner, data_partner, none };

struct Shape {
    Tables tables;
    AudiencesReport audiences_report;
};

// What a row needs of the switches to be present.
enum class Needs : std::uint8_t {
    always,
    insights,
    lookalike,
    lookalike_download,
    listing,
    listing_download,
    model_evaluation,
};

// An input of a computation, mounted under its path.
struct Input {
    enum class Kind : std::uint8_t {
        none,     // past the last input
        node,     // a node under its own id
        table,    // a published table, at "ingest_" + table, from its ingestion or its validation
        archive,  // the package archive
        config,   // the room's worker configuration
        overlap_with_own_audiences,  // "compute_overlap", when the room has its own audiences
    };
    Kind kind;
    std::string_view node;
};

// A Python computation, or a request parameter.
struct Computation {
    enum class Form : std::uint8_t { run, view, parameter };  // the script mounted as "run.py", "view.py"
    std::string_view name;
    Needs needs;
    std::array<Input, 9> inputs;
    Form form = Form::run;
};

// The computations after the ingestion of the tables, in the room's order.
std::span<const Computation> computations();
// The embeddings' ingestion, which rooms whose tables are validated run as their only one
// (mounted as "ingest.py").
extern const Computation INGEST_EMBEDDINGS;

bool met(Needs needs, const Switches& on);
// The mount points of ROW's inputs.
std::vector<cc::MountPoint> inputs_of(const Computation& row, const Switches& on, Tables tables);

// The file the script of FORM is mounted as.
std::string_view script_file(Computation::Form form);

// Adds every computation that ON switches on, in order: a parameter by C, a computation by
// LAY_OUT(name, inputs, script file).
template <class LayOut>
void add_computations(media::Compiler& c, const Switches& on, Tables tables, LayOut&& lay_out) {
    for (const Computation& row : computations()) {
        if (!met(row.needs, on)) continue;
        if (row.form == Computation::Form::parameter) {
            c.add_parameter(std::string(row.name));
        } else {
            lay_out(row.name, inputs_of(row, on, tables), script_file(row.form));
        }
    }
}

// The permissions of every role on the room, its tables and its computations, after the debug
// companions.
void add_grants(media::Compiler& c, const Switches& on, Shape shape);

}  // namespace zrc::ab_media::shared
