#include "zrc/data_science/v9/data_room/configuration.hpp"

#include <utility>

#include "codec/base64.hpp"
#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/permissions.hpp"
#include "zrc/data_science/v9/commit/commit.hpp"
#include "zrc/data_science/v9/shared/node_compiler.hpp"
#include "zrc/data_science/v9/shared/participant_permissions.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9::data_room {

namespace dr = kelvo_data_room_api::proto::data_room;
using C = ConfigurationFields;

namespace {

constexpr auto configuration_record(std::string_view name) {
    return json::record<C>(
        name, json::field("id", &C::id), json::field("title", &C::title), json::field("description", &C::description),
        json::field("participants", &C::participants), json::field("nodes", &C::nodes),
        json::field("enableDevelopment", &C::enableDevelopment),
        json::field("enclaveRootCertificatePem", &C::enclaveRootCertificatePem),
        json::field("enclaveSpecifications", &C::enclaveSpecifications),
        json::field("davSecretIdBase64", &C::davSecretIdBase64),
        json::field("enableServersideWasmValidation", &C::enableServersideWasmValidation),
        json::field("enableTestDatasets", &C::enableTestDatasets), json::field("enablePostWorker", &C::enablePostWorker),
        json::field("enableSqliteWorker", &C::enableSqliteWorker),
        json::field("enableSafePythonWorkerStacktrace", &C::enableSafePythonWorkerStacktrace),
        json::field("enableAllowEmptyFilesInValidation", &C::enableAllowEmptyFilesInValidation),
        json::field("enableAirlock", &C::enableAirlock),
        json::field("enableForceSparkValidation", &C::enableForceSparkValidation, json::defaulted));
}

constexpr json::FieldInfo interactive_fields[] = {
    {"initialConfiguration", true, false}, {"commits", true, false}, {"enableAutomergeFeature", true, false}};

constexpr std::string_view room_members[] = {"static", "interactive"};

// "(DataRoom {...}, [ConfigurationCommit {...}, ...])".
std::string debug_pair(const dr::DataRoom& data_room, const std::vector<dr::ConfigurationCommit>& commits) {
    std::string out = "(" + wire::debug(data_room) + ", [";
    for (std::size_t i = 0; i < commits.size(); ++i) {
        if (i > 0) out += ", ";
        out += wire::debug(commits[i]);
    }
    return out + "])";
}

}  // namespace

void read_configuration_fields(json::Source& source, ConfigurationFields& configuration, std::string_view record_name) {
    json::read_schema(source, configuration, configuration_record(record_name));
}

void write_configuration_fields(json::Writer& writer, const ConfigurationFields& configuration) {
    json::write_schema(writer, configuration, configuration_record({}));
}

void read_interactive_fields(json::Source& source, InteractiveFields& room, const RecordNames& names) {
    room = {};
    const json::RecordInfo info{"struct ", {}, names.interactive, interactive_fields, std::size(interactive_fields)};
    json::read_record(source, info, [&](std::size_t field, json::Source& value) {
        switch (field) {
            case 0:
                read_configuration_fields(value, room.initialConfiguration, names.configuration);
                return;
            case 1:
                room.commits.clear();
                value.read_seq(json::expected("a sequence"), [&](json::SeqAccess& seq) {
                    while (json::Source* element = seq.next()) {
                        commit::read_commit_fields(*element, room.commits.emplace_back(), names.commit);
                    }
                });
                return;
            default:
                json_read(value, room.enableAutomergeFeature);
        }
    });
}

void write_interactive_fields(json::Writer& writer, const InteractiveFields& room) {
    writer.begin_object();
    writer.plain_key("initialConfiguration");
    write_configuration_fields(writer, room.initialConfiguration);
    writer.plain_key("commits");
    writer.begin_array();
    for (const auto& c : room.commits) {
        writer.element();
        commit::write_commit_fields(writer, c);
    }
    writer.end_array();
    writer.plain_key("enableAutomergeFeature");
    writer.boolean(room.enableAutomergeFeature);
    writer.end_object();
}

void read_room(json::Source& source, std::string_view record_name,
               json::FunctionRef<void(std::size_t member, json::Source& content)> read_member) {
    source.read_enum(json::EnumInfo{record_name, room_members, std::size(room_members)},
                     [&](std::size_t member, json::VariantAccess& access) { read_member(member, access.newtype()); });
}

namespace {

using SharedNodes = std::shared_ptr<const std::vector<shared::NodeV9>>;

// The configuration compile with the configuration's nodes given apart, as a list the compiled
// state may share: CONFIGURATION's own node list is not read.
CompiledConfiguration compile_configuration(const ConfigurationFields& configuration, const SharedNodes& node_list,
                                            bool interactive) {
    // Complete before the first node compiles: a node may depend on one listed after it.
    shared::NodeTable nodes = shared::make_node_table(node_list);
    shared::Elements elements;
    // Most nodes make a few elements; room enough saves moving every element as the list grows
    // (pages reserved but never written cost nothing).
    elements.reserve(configuration.enclaveSpecifications.size() + 4 * node_list->size() +
                     configuration.participants.size() + 1);
    data_science::shared::EnclaveSpecificationContexts specifications;
    for (const auto& specification : configuration.enclaveSpecifications) {
        data_science::shared::add_enclave_specification_configuration_elements(specification, elements, specifications);
    }
    for (const auto& node : *node_list) {
        shared::add_node_configuration_elements(node, elements, specifications, nodes,
                                                configuration.enableForceSparkValidation);
    }

    // Decoded after the nodes, so that a node's failure is reported before a bad secret id.
    std::optional<dr::DavSecretPolicy> dav_secret;
    if (configuration.davSecretIdBase64) {
        try {
            dav_secret.emplace(dr::DavSecretPolicy{codec::base64_decode(*configuration.davSecretIdBase64)});
        } catch (const codec::Base64Error& e) {
            throw error::CompileError("Failed to decode dav secret id: " + e.text());
        }
    }
    const auto& pem = configuration.enclaveRootCertificatePem;
    elements.push_back(dr::ConfigurationElement{
        "authentication_method",
        dr::AuthenticationMethod{std::nullopt, dr::PkiPolicy{dr::Bytes(pem.begin(), pem.end())}, std::move(dav_secret)}});

    for (const auto& participant : configuration.participants) {
        shared::add_participant_permission_configuration_elements(
            participant, data_science::shared::get_basic_permissions(configuration.enableDevelopment, interactive),
            elements, nodes);
    }

    CompiledConfiguration out;
    out.data_room.id = configuration.id;
    out.data_room.name = configuration.title;
    out.data_room.description = configuration.description;
    out.data_room.governance_protocol.emplace();
    if (interactive) {
        out.data_room.governance_protocol->policy = dr::AffectedDataOwnersApprovePolicy{};
    } else {
        out.data_room.governance_protocol->policy = dr::StaticDataRoomPolicy{};
    }
    out.data_room.initial_configuration.emplace(dr::DataRoomConfiguration{std::move(elements)});

    auto& state = out.state;
    state.set_initial_participants(configuration.participants);
    state.nodes = std::move(nodes);
    state.enclave_specifications = std::move(specifications);
    state.enable_development = configuration.enableDevelopment;
    state.is_interactive = interactive;
    return out;
}

CompiledRoom compile_room(const ConfigurationFields& configuration, const SharedNodes& nodes, bool interactive,
                          std::span<const commit::CommitFields> commits) {
    auto [data_room, state] = compile_configuration(configuration, nodes, interactive);
    CompiledRoom out{std::move(data_room), {}, std::move(state)};
    out.commits.reserve(commits.size());
    for (const auto& c : commits) out.commits.push_back(commit::compile_commit(c, out.state));
    return out;
}

}  // namespace

CompiledConfiguration compile_configuration(const ConfigurationFields& configuration, bool interactive) {
    return compile_configuration(configuration, std::make_shared<const std::vector<shared::NodeV9>>(configuration.nodes),
                                 interactive);
}

CompiledRoom compile_room(const ConfigurationFields& configuration, bool interactive,
                          std::span<const commit::CommitFields> commits) {
    return compile_room(configuration, std::make_shared<const std::vector<shared::NodeV9>>(configuration.nodes),
                        interactive, commits);
}

CompiledRoom compile_room(ConfigurationFields&& configuration, bool interactive,
                          std::span<const commit::CommitFields> commits) {
    // The nodes move into the list the compiled state shares; nothing else reads them.
    const auto nodes = std::make_shared<const std::vector<shared::NodeV9>>(std::move(configuration.nodes));
    return compile_room(configuration, nodes, interactive, commits);
}

void verify_room(const dr::DataRoom& expected_data_room, const std::vector<dr::ConfigurationCommit>& expected_commits,
                 const ConfigurationFields& configuration, bool interactive, std::span<const commit::CommitFields> commits) {
    CompiledRoom compiled;
    try {
        compiled = compile_room(configuration, interactive, commits);
    } catch (const error::CompileError& e) {
        throw error::VerificationError(error::VerificationError::EncodingFailed{e});
    }
    if (!(compiled.data_room == expected_data_room) || !(compiled.commits == expected_commits)) {
        throw error::VerificationError(error::VerificationError::Other{
            error::CompileError("Expected: " + debug_pair(expected_data_room, expected_commits) +
                                " but got: " + debug_pair(compiled.data_room, compiled.commits))});
    }
}

}  // namespace zrc::data_science::v9::data_room
