#include "zrc/ab_media/audience/payloads.hpp"

#include <algorithm>
#include <string>

#include "json/schema.hpp"
#include "zrc/ab_media/audience/walk.hpp"

namespace zrc::ab_media::audience {

ZRC_JSON_DEFINE(ParameterPayloads, json::record("ParameterPayloads", json::field("generate", &ParameterPayloads::generate),
                                                json::field("lal", &ParameterPayloads::lal)));

namespace {

// The payload of TARGET: the audiences of IDS (each must have one), once each, ascending by id.
request::RequestedAudiencePayload payload(const Graph& graph, std::string_view target, std::vector<std::string_view> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<Audience> audiences;
    audiences.reserve(ids.size());
    for (const auto id : ids) {
        const Audience* a = graph.find(id);
        if (!a) fail_not_found(id);
        audiences.push_back(*a);
    }
    return {std::string(target), strip_mutable_entries_from_audiences(std::move(audiences))};
}

// The ids of AUDIENCES, then EXTRA.
template <class... Extra>
std::vector<std::string_view> ids_of(const std::vector<const Audience*>& audiences, Extra... extra) {
    std::vector<std::string_view> ids;
    ids.reserve(audiences.size() + sizeof...(Extra));
    for (const Audience* a : audiences) ids.push_back(a->id());
    (ids.push_back(extra), ...);
    return ids;
}

}  // namespace

ParameterPayloads get_parameter_payloads(std::string_view target_ref, const std::vector<Audience>& audiences) {
    const Graph graph(audiences);
    const auto dependencies = graph.dependencies(target_ref, {});
    const Audience* target = graph.find(target_ref);
    if (!target) fail_not_found(target_ref);

    const Audience* lookalike = target;
    if (!lookalike->is_lookalike()) {
        const auto it = std::find_if(dependencies.begin(), dependencies.end(),
                                     [](const Audience* a) { return a->is_lookalike(); });
        if (it == dependencies.end()) return {payload(graph, target_ref, ids_of(dependencies, target_ref)), std::nullopt};
        lookalike = *it;
    }

    const std::string& lookalike_id = lookalike->id();
    const std::string& seed = std::get<Lookalike>(*lookalike).source_ref;
    const auto seed_ids = ids_of(graph.dependencies(seed, {}), std::string_view(seed));
    const auto target_ids = ids_of(graph.dependencies(target_ref, IdSet{lookalike_id}),
                                   std::string_view(lookalike_id), target_ref);
    auto generate = payload(graph, seed, seed_ids);
    return {std::move(generate), payload(graph, target_ref, target_ids)};
}

std::vector<Audience> strip_mutable_entries_from_audiences(std::vector<Audience> audiences) {
    for (auto& a : audiences) a.drop_mutable_fields();
    return audiences;
}

}  // namespace zrc::ab_media::audience
