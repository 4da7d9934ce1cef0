#include "zrc/data_science/v4_shape/data_room/configuration.hpp"

#include "json/schema.hpp"
#include "zrc/data_science/shared/node_v2.hpp"
#include "zrc/data_science/shared/node_v6.hpp"

namespace zrc::data_science::v4_shape::data_room {

namespace {

// The record of the members MEMBERS, in their written order: the fourteen of v4, then those later
// versions added.
template <ConfigurationMembers Members, class C>
constexpr auto configuration_record() {
    const auto record = [](auto... added) {
        return json::partial_record<C>(
            {}, json::field("id", &C::id), json::field("title", &C::title), json::field("description", &C::description),
            json::field("participants", &C::participants), json::field("nodes", &C::nodes),
            json::field("enableDevelopment", &C::enableDevelopment),
            json::field("enclaveRootCertificatePem", &C::enclaveRootCertificatePem),
            json::field("enclaveSpecifications", &C::enclaveSpecifications),
            json::field("davSecretIdBase64", &C::davSecretIdBase64),
            json::field("enableServersideWasmValidation", &C::enableServersideWasmValidation),
            json::field("enableTestDatasets", &C::enableTestDatasets), json::field("enablePostWorker", &C::enablePostWorker),
            json::field("enableSqliteWorker", &C::enableSqliteWorker),
            json::field("enableSafePythonWorkerStacktrace", &C::enableSafePythonWorkerStacktrace), added...);
    };
    const auto allow_empty = json::field("enableAllowEmptyFilesInValidation", &C::enableAllowEmptyFilesInValidation);
    const auto airlock = json::field("enableAirlock", &C::enableAirlock);
    if constexpr (Members == ConfigurationMembers::v4) {
        return record();
    } else if constexpr (Members == ConfigurationMembers::v5) {
        return record(allow_empty);
    } else if constexpr (Members == ConfigurationMembers::v6) {
        return record(allow_empty, airlock);
    } else {
        return record(allow_empty, airlock,
                      json::field("enableForceSparkValidation", &C::enableForceSparkValidation, json::defaulted));
    }
}

}  // namespace

template <ConfigurationMembers Members, class Node>
void read_configuration(json::Source& source, ConfigurationFields<Node>& configuration, std::string_view name) {
    static constexpr auto record = configuration_record<Members, ConfigurationFields<Node>>();
    json::read_schema(source, configuration, record, name);
}

template <ConfigurationMembers Members, class Node>
void write_configuration(json::Writer& writer, const ConfigurationFields<Node>& configuration) {
    static constexpr auto record = configuration_record<Members, ConfigurationFields<Node>>();
    json::write_schema(writer, configuration, record);
}

// The member sets of each node model's versions: V2 in v4 and v5, V6 in v6 to v8.
template void read_configuration<ConfigurationMembers::v4>(json::Source&, ConfigurationFields<shared::NodeV2>&, std::string_view);
template void read_configuration<ConfigurationMembers::v5>(json::Source&, ConfigurationFields<shared::NodeV2>&, std::string_view);
template void read_configuration<ConfigurationMembers::v6>(json::Source&, ConfigurationFields<shared::NodeV6>&, std::string_view);
template void read_configuration<ConfigurationMembers::v8>(json::Source&, ConfigurationFields<shared::NodeV6>&, std::string_view);
template void write_configuration<ConfigurationMembers::v4>(json::Writer&, const ConfigurationFields<shared::NodeV2>&);
template void write_configuration<ConfigurationMembers::v5>(json::Writer&, const ConfigurationFields<shared::NodeV2>&);
template void write_configuration<ConfigurationMembers::v6>(json::Writer&, const ConfigurationFields<shared::NodeV6>&);
template void write_configuration<ConfigurationMembers::v8>(json::Writer&, const ConfigurationFields<shared::NodeV6>&);

}  // namespace zrc::data_science::v4_shape::data_room
