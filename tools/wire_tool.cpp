// Test helper for the interoperability tests: decodes each length-delimited message of the
// sequence read from standard input with our engine and writes our length-delimited encoding of
// each to standard output. The first decode failure is written to standard error, after the
// message's position in the sequence (exit status 1).
//
//     wire_tool data_room.DataRoom < in > out
//
// A message library takes part by adding its top-level messages (and nested ones worth checking
// on their own) to the table below, under their names in the library's .proto file under
// tests/proto.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "messages/attestation/attestation.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/azure_blob_storage/azure_blob_storage.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/data_source_s3/data_source_s3.hpp"
#include "messages/dataset_sink/dataset_sink.hpp"
#include "messages/identity_endorsement/identity_endorsement.hpp"
#include "messages/rnx/rnx.hpp"
#include "messages/s3_sink/s3_sink.hpp"
#include "messages/sql_worker/sql_worker.hpp"
#include "messages/static_content/static_content.hpp"
#include "messages/synthetic_data/synthetic_data.hpp"

namespace {

namespace w = zrc::wire;
using Reencode = w::Bytes (*)(std::span<const std::uint8_t>);

template <class M>
w::Bytes reencode(std::span<const std::uint8_t> in) {
    return w::encode_length_delimited(w::decode_length_delimited<M>(in));
}

const std::map<std::string_view, Reencode> messages = {
    {"attestation.AttestationSpecification", &reencode<kelvo_attestation_api::proto::attestation::AttestationSpecification>},
    {"data_room.ComputeNode", &reencode<kelvo_data_room_api::proto::data_room::ComputeNode>},
    {"data_room.ConfigurationCommit", &reencode<kelvo_data_room_api::proto::data_room::ConfigurationCommit>},
    {"data_room.DataRoom", &reencode<kelvo_data_room_api::proto::data_room::DataRoom>},
    {"data_room.UserPermission", &reencode<kelvo_data_room_api::proto::data_room::UserPermission>},
    {"identity_endorsement.EnclaveEndorsements",
     &reencode<kelvo_identity_endorsement_api::proto::identity_endorsement::EnclaveEndorsements>},
    {"identity_endorsement.EndorsementResponse",
     &reencode<kelvo_identity_endorsement_api::proto::identity_endorsement::EndorsementResponse>},
    {"rnx.RnxRequest", &reencode<kelvo_rnx_driver_api::proto::rnx::RnxRequest>},
    {"rnx.RnxResponse", &reencode<kelvo_rnx_driver_api::proto::rnx::RnxResponse>},
    {"rnx.UserAuth", &reencode<kelvo_rnx_driver_api::proto::rnx::UserAuth>},
    {"rnx.DataRoomCreationSettings", &reencode<kelvo_rnx_driver_api::proto::rnx::DataRoomCreationSettings>},
    {"compute_sql.SqlWorkerConfiguration", &reencode<kelvo_sql_worker_api::proto::compute_sql::SqlWorkerConfiguration>},
    {"compute_container.ContainerWorkerConfiguration",
     &reencode<kelvo_container_worker_api::proto::compute_container::ContainerWorkerConfiguration>},
    {"dataset_sink.DatasetSinkWorkerConfiguration",
     &reencode<kelvo_dataset_sink_worker_api::proto::dataset_sink::DatasetSinkWorkerConfiguration>},
    {"compute_s3_sink.S3SinkWorkerConfiguration",
     &reencode<kelvo_s3_sink_worker_api::proto::compute_s3_sink::S3SinkWorkerConfiguration>},
    {"azure_blob_storage.AzureBlobStorageWorkerConfiguration",
     &reencode<kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage::AzureBlobStorageWorkerConfiguration>},
    {"data_source_s3.DataSourceS3WorkerConfiguration",
     &reencode<kelvo_data_source_s3_worker_api::proto::data_source_s3::DataSourceS3WorkerConfiguration>},
    {"synthetic_data.SyntheticDataWorkerConfiguration",
     &reencode<zrc::synthetic_data_worker::SyntheticDataWorkerConfiguration>},
    {"static_content.StaticContentWorkerConfiguration",
     &reencode<zrc::static_content_worker::StaticContentWorkerConfiguration>},
};

}  // namespace

int main(int argc, char** argv) {
    auto found = argc == 2 ? messages.find(argv[1]) : messages.end();
    if (found == messages.end()) {
        std::cerr << "usage: wire_tool <package.Message>; known messages:\n";
        for (const auto& [name, _] : messages) std::cerr << "  " << name << '\n';
        return 2;
    }
    std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(in.data()), in.size());
    for (std::size_t index = 0; !rest.empty(); ++index) {
        // The extent of the next message: its length prefix, then that many bytes.
        std::uint64_t len = 0;
        std::size_t prefix = 0;
        while (prefix < rest.size() && prefix < 10) {
            len |= static_cast<std::uint64_t>(rest[prefix] & 0x7F) << (7 * prefix);
            if (rest[prefix++] < 0x80) break;
        }
        std::size_t size = len > rest.size() - prefix ? rest.size() : prefix + static_cast<std::size_t>(len);
        try {
            w::Bytes out = found->second(rest.first(size));
            std::fwrite(out.data(), 1, out.size(), stdout);
        } catch (const w::DecodeError& e) {
            std::cerr << index << ": " << e.text() << '\n';
            return 1;
        }
        rest = rest.subspan(size);
    }
    return 0;
}
