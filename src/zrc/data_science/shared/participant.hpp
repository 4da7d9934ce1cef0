#pragma once
// The participants of a data science room: a user with the roles it holds. The same records serve
// every data science version.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"

namespace zrc::data_science::shared {

// The participant owns the data of node `nodeId`.
struct DataOwnerPermission {
    std::string nodeId;
    bool operator==(const DataOwnerPermission&) const = default;
};

// The participant analyses the computation node `nodeId`.
struct AnalystPermission {
    std::string nodeId;
    bool operator==(const AnalystPermission&) const = default;
};

// The participant manages the room; the role names no node.
struct ManagerPermission {
    bool operator==(const ManagerPermission&) const = default;
};

// One role. JSON: {"dataOwner": {...}} | {"analyst": {...}} | {"manager": {}}.
struct ParticipantPermission : std::variant<DataOwnerPermission, AnalystPermission, ManagerPermission> {
    using variant::variant;
};

struct Participant {
    std::string user;
    std::vector<ParticipantPermission> permissions;  // in document order; may be empty
    bool operator==(const Participant&) const = default;
};

ZRC_JSON_TYPE(DataOwnerPermission);
ZRC_JSON_TYPE(AnalystPermission);
ZRC_JSON_TYPE(ManagerPermission);
ZRC_JSON_TYPE(ParticipantPermission);
ZRC_JSON_TYPE(Participant);

// Participants looked up by user.
using ParticipantsByUser = std::map<std::string, Participant, std::less<>>;

// The participants of a room or commit by user; a user listed twice keeps its later entry whole
// (the two entries' roles are not merged).
ParticipantsByUser clone_participants_into_map(const std::vector<Participant>& participants);

}  // namespace zrc::data_science::shared
