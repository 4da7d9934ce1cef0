#include "zrc/data_science/v9_shape/data_room/configuration.hpp"

#include <algorithm>
#include <utility>

#include "codec/base64.hpp"
#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/permissions.hpp"
#include "zrc/data_science/v9_shape/commit/commit.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler.hpp"
#include "zrc/data_science/v9_shape/shared/participant_permissions.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::data_room {

namespace dr = kelvo_data_room_api::proto::data_room;
using C = ConfigurationFields;

ZRC_JSON_DEFINE_FIELDS(
    ConfigurationFields,
    json::record<C>({}, json::field("id", &C::id), json::field("title", &C::title),
                    json::field("description", &C::description), json::field("participants", &C::participants),
                    json::field("nodes", &C::nodes), json::field("enableDevelopment", &C::enableDevelopment),
                    json::field("enclaveRootCertificatePem", &C::enclaveRootCertificatePem),
                    json::field("enclaveSpecifications", &C::enclaveSpecifications),
                    json::field("davSecretIdBase64", &C::davSecretIdBase64),
                    json::field("enableServersideWasmValidation", &C::enableServersideWasmValidation),
                    json::field("enableTestDatasets", &C::enableTestDatasets),
                    json::field("enablePostWorker", &C::enablePostWorker),
                    json::field("enableSqliteWorker", &C::enableSqliteWorker),
                    json::field("enableSafePythonWorkerStacktrace", &C::enableSafePythonWorkerStacktrace),
                    json::field("enableAllowEmptyFilesInValidation", &C::enableAllowEmptyFilesInValidation),
                    json::field("enableAirlock", &C::enableAirlock),
                    json::field("enableForceSparkValidation", &C::enableForceSparkValidation, json::defaulted)));

namespace {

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

namespace {

using SharedNodes = std::shared_ptr<const std::vector<shared::NodeV9>>;

constexpr std::uint32_t DATA_ROOM_INITIAL_CONFIGURATION = 5;

// The configuration compile with the configuration's nodes given apart, as a list the compiled
// state may share: CONFIGURATION's own node list is not read. The state's participants are left
// to the caller.
CompiledConfiguration compile_configuration(const ConfigurationFields& configuration, const SharedNodes& node_list,
                                            bool interactive, const shared::NodeCompilerVersion& node_compiler,
                                            std::size_t commits) {
    // Complete before the first node compiles: a node may depend on one listed after it.
    shared::NodeTable nodes = shared::make_node_table(node_list, commits);

    // The room's fields before its initial configuration, written into the gap left in front of
    // the elements once their size is known.
    dr::DataRoom head{configuration.id, configuration.title, configuration.description, dr::GovernanceProtocol{}, {}};
    if (interactive) {
        head.governance_protocol->policy = dr::AffectedDataOwnersApprovePolicy{};
    } else {
        head.governance_protocol->policy = dr::StaticDataRoomPolicy{};
    }
    wire::Bytes head_fields;
    wire::encode_fields(head, head_fields);
    // Room enough that the buffer seldom grows (each time it moves every byte written): a node
    // rarely takes 2 KiB, and rooms compiled one after another are alike. Pages reserved but never
    // written cost nothing.
    thread_local std::size_t last_size = 0;
    const std::size_t estimate = (std::size_t{64} << 10) + (std::size_t{2} << 10) * node_list->size();
    shared::Elements elements(elements::Writer::gap_for(head_fields.size()), std::max(last_size, estimate));

    data_science::shared::EnclaveSpecificationContexts specifications;
    for (const auto& specification : configuration.enclaveSpecifications) {
        data_science::shared::add_enclave_specification_configuration_elements(specification, elements, specifications);
    }
    for (const auto& node : *node_list) {
        shared::add_node_configuration_elements(node, elements, specifications, nodes,
                                                configuration.enableForceSparkValidation, node_compiler);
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
    elements.add(dr::ConfigurationElement{
        "authentication_method",
        dr::AuthenticationMethod{std::nullopt, dr::PkiPolicy{dr::Bytes(pem.begin(), pem.end())}, std::move(dav_secret)}});

    for (const auto& participant : configuration.participants) {
        shared::add_participant_permission_configuration_elements(
            participant, data_science::shared::get_basic_permissions(configuration.enableDevelopment, interactive),
            elements, nodes, node_compiler.validation_rights_after_roles);
    }

    CompiledConfiguration out;
    out.data_room = std::move(elements).take_framed(head_fields, DATA_ROOM_INITIAL_CONFIGURATION);
    last_size = out.data_room.size();

    auto& state = out.state;
    state.nodes = std::move(nodes);
    state.enclave_specifications = std::move(specifications);
    state.enable_development = configuration.enableDevelopment;
    state.is_interactive = interactive;
    return out;
}

}  // namespace

CompiledConfiguration compile_configuration(const ConfigurationFields& configuration, bool interactive,
                                            const shared::NodeCompilerVersion& node_compiler) {
    auto out = compile_configuration(configuration, std::make_shared<const std::vector<shared::NodeV9>>(configuration.nodes),
                                     interactive, node_compiler, 0);
    out.state.set_initial_participants(configuration.participants);
    return out;
}

CompiledConfiguration compile_configuration(ConfigurationFields&& configuration, bool interactive,
                                            const shared::NodeCompilerVersion& node_compiler, std::size_t commits) {
    // The nodes and the participants move into the compiled state; nothing else reads them.
    const auto node_list = std::make_shared<const std::vector<shared::NodeV9>>(std::move(configuration.nodes));
    auto out = compile_configuration(configuration, node_list, interactive, node_compiler, commits);
    out.state.set_initial_participants(std::move(configuration.participants));
    return out;
}

std::string mismatch_text(const dr::DataRoom& expected_data_room, const std::vector<dr::ConfigurationCommit>& expected_commits,
                          const dr::DataRoom& data_room, const std::vector<dr::ConfigurationCommit>& commits) {
    return "Expected: " + debug_pair(expected_data_room, expected_commits) + " but got: " + debug_pair(data_room, commits);
}

}  // namespace zrc::data_science::v9_shape::data_room
