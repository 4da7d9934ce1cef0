// Encoding and decoding a large data room: thousands of compute nodes with worker
// configurations, user permissions and attestation specifications.
#include <benchmark/benchmark.h>

#include <string>

#include "messages/data_room/data_room.hpp"

namespace {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace at = kelvo_attestation_api::proto::attestation;
namespace w = zrc::wire;

dr::DataRoom large_room(int nodes) {
    dr::DataRoomConfiguration config;
    for (int i = 0; i < 4; ++i) {
        config.elements.push_back({"attestation-" + std::to_string(i),
                                   at::AttestationSpecification{at::AttestationSpecificationIntelDcap{
                                       .mrenclave = w::Bytes(32, 7), .dcap_root_ca_der = w::Bytes(600, 1), .accept_debug = true}}});
    }
    for (int i = 0; i < nodes; ++i) {
        std::string name = "node-" + std::to_string(i);
        dr::ComputeNode node{.node_name = name};
        if (i % 4 == 0) {
            node.node = dr::ComputeNodeLeaf{true};
        } else {
            node.node = dr::ComputeNodeBranch{
                .config = w::Bytes(1500, static_cast<std::uint8_t>(i)),
                .dependencies = {"node-" + std::to_string(i - 1), "node-" + std::to_string(i / 2), "parameters"},
                .output_format = dr::ComputeNodeOutputFormat::Zip,
                .protocol = dr::ComputeNodeProtocol{1},
                .attestation_specification_id = "attestation-1",
            };
        }
        config.elements.push_back({name, std::move(node)});
    }
    for (int u = 0; u < nodes / 10; ++u) {
        dr::UserPermission user{.email = "user" + std::to_string(u) + "@example.org", .authentication_method_id = "auth"};
        for (int i = 0; i < 20; ++i) {
            user.permissions.push_back(dr::Permission{dr::ExecuteComputePermission{"node-" + std::to_string(i)}});
            user.permissions.push_back(dr::Permission{dr::DryRunPermission{}});
        }
        config.elements.push_back({"user-" + std::to_string(u), std::move(user)});
    }
    return dr::DataRoom{.id = "room",
                        .name = "A large room",
                        .description = "benchmark",
                        .governance_protocol = dr::GovernanceProtocol{dr::AffectedDataOwnersApprovePolicy{}},
                        .initial_configuration = std::move(config)};
}

void BM_EncodeRoom(benchmark::State& state) {
    const auto room = large_room(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = w::encode_length_delimited(room);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeRoom)->Arg(100)->Arg(5000);

void BM_EncodedLen(benchmark::State& state) {
    const auto room = large_room(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(w::encoded_len(room));
}
BENCHMARK(BM_EncodedLen)->Arg(5000);

void BM_DecodeRoom(benchmark::State& state) {
    const auto encoded = w::encode_length_delimited(large_room(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto room = w::decode_length_delimited<dr::DataRoom>(encoded);
        benchmark::DoNotOptimize(room.id.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.size()));
}
BENCHMARK(BM_DecodeRoom)->Arg(100)->Arg(5000);

}  // namespace
