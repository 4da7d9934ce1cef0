// Data science rooms and commits through the module's operations. The first byte chooses:
//   0 compile a room (TEXT); what compiles must verify against its own output
//   1 upgrade a room (TEXT); what upgrades must upgrade to itself
//   2 compile a commit (ROOM 0xFF COMMIT) against the context of the room's compilation; what
//     compiles must verify against that context
//   3 verify a room (HIGH-LEVEL 0xFF, then the room's bytes and each commit's, length-prefixed)
//   4 verify a commit (ROOM 0xFF HIGH-LEVEL 0xFF LOW-LEVEL) against the room's context
#include <utility>

#include "common/input.hpp"
#include "wire/message.hpp"
#include "zrc/operations/operations.hpp"

namespace ops = zrc::operations;

namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    switch (in.op(5)) {
        case 0: {
            const std::string room = in.rest_text();
            fuzz::run([&] {
                const auto out = ops::compile_data_science_data_room(room);
                if (!fuzz::run([&] { ops::verify_data_room(out.data_room, out.commits, out.high_level); })) {
                    fuzz::broken("a compiled room does not verify");
                }
            });
            break;
        }
        case 1:
            fuzz::upgrade_to_itself(ops::upgrade_data_science_data_room_to_latest, in.rest_text());
            break;
        case 2: {
            const std::string room = in.text();
            const std::string commit = in.rest_text();
            fuzz::run([&] {
                const auto compiled = ops::compile_data_science_data_room(room);
                const auto out = ops::compile_data_science_commit(commit, compiled.commit_context);
                if (!fuzz::run([&] { ops::verify_configuration_commit(out.commit, out.high_level, compiled.commit_context); })) {
                    fuzz::broken("a compiled commit does not verify");
                }
            });
            break;
        }
        case 3: {
            const std::string high_level = in.text();
            const zrc::wire::Bytes room = in.bytes();
            std::vector<zrc::wire::Bytes> commits;
            while (!in.empty()) commits.push_back(in.bytes());
            fuzz::run([&] { ops::verify_data_room(room, commits, bytes_of(high_level)); });
            break;
        }
        default: {
            const std::string room = in.text();
            const std::string high_level = in.text();
            const zrc::wire::Bytes low_level = in.rest_bytes();
            fuzz::run([&] {
                auto compiled = ops::compile_data_science_data_room(room);
                ops::verify_configuration_commit(low_level, bytes_of(high_level), std::move(compiled.commit_context));
            });
            break;
        }
    }
    return 0;
}
