#include "zrc/ab_media/audience/walk.hpp"

#include <algorithm>
#include <utility>

#include "zrc/error/error.hpp"

namespace zrc::ab_media::audience {

namespace {

[[noreturn]] void fail_cannot_be_referenced(std::string_view id) {
    throw error::CompileError("Node with id '" + std::string(id) + "' cannot be referenced");
}

// What a walk knows of an audience: not reached yet, on the path being walked, or walked whole.
enum : std::uint8_t { unseen = 0, on_path = 1, done = 2 };

}  // namespace

void fail_not_found(std::string_view id) {
    throw error::CompileError("Audience with id '" + std::string(id) + "' not found");
}

Graph::Graph(const std::vector<Audience>& audiences) {
    // The audiences by id: a stable sort keeps list order among equal ids, so the last is the one.
    std::vector<Node> sorted;
    sorted.reserve(audiences.size());
    for (const auto& a : audiences) sorted.push_back(Node{a.id(), &a, 0});
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node& a, const Node& b) { return a.id < b.id; });
    nodes_.reserve(sorted.size());
    std::vector<const Audience*> replaced;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i + 1 < sorted.size() && sorted[i + 1].id == sorted[i].id) {
            replaced.push_back(sorted[i].audience);
        } else {
            nodes_.push_back(sorted[i]);
        }
    }

    // Roots are the audiences that are no lookalike's seed and no rule-based audience's source (the
    // source of a combinator may be one); the sources of audiences that a later one of the same id
    // replaced count too.
    std::vector<bool> is_source(nodes_.size(), false);
    const auto mark_source = [&](std::uint32_t target) {
        if (target < nodes_.size()) is_source[target] = true;
    };
    for (auto& node : nodes_) {
        node.first_reference = static_cast<std::uint32_t>(references_.size());
        node.audience->for_each_reference([this](const std::string& ref) {
            const std::uint32_t target = ref == all_publisher_users ? all_publishers : index_of(ref);
            references_.push_back(Reference{target, ref});
        });
        // The seed or source is the first reference, when there is one.
        if (references_.size() > node.first_reference) mark_source(references_[node.first_reference].node);
    }
    for (const Audience* a : replaced) {
        if (const auto* l = std::get_if<Lookalike>(a)) mark_source(index_of(l->source_ref));
        if (const auto* r = std::get_if<RuleBased>(a)) mark_source(index_of(r->source_ref));
    }

    // One state across all roots: an audience checked from one root is not checked again.
    std::vector<std::uint8_t> state(nodes_.size(), unseen);
    for (std::uint32_t i = 0; i < nodes_.size(); ++i) {
        if (!is_source[i] && state[i] == unseen && id_of(i) != all_publisher_users) walk(i, state, nullptr);
    }
}

std::uint32_t Graph::index_of(std::string_view id) const {
    const auto it = std::lower_bound(nodes_.begin(), nodes_.end(), id,
                                     [](const Node& n, std::string_view key) { return n.id < key; });
    return it != nodes_.end() && it->id == id ? static_cast<std::uint32_t>(it - nodes_.begin()) : no_node;
}

const Audience* Graph::find(std::string_view id) const {
    const auto i = index_of(id);
    return i == no_node ? nullptr : nodes_[i].audience;
}

// Depth first from START, each reference in order, skipping the audiences STATE marks done (walked
// before, or stop ids); appends each audience entered, START excepted, to FOUND when given.
void Graph::walk(std::uint32_t start, std::vector<std::uint8_t>& state, std::vector<const Audience*>* found) const {
    std::vector<std::pair<std::uint32_t, const Reference*>> path{{start, references_begin(start)}};
    state[start] = on_path;
    while (!path.empty()) {
        auto& [node, next] = path.back();
        if (next == references_end(node)) {
            state[node] = done;
            path.pop_back();
            continue;
        }
        const Reference& ref = *next++;
        if (ref.node == all_publishers) continue;
        if (ref.node == no_node) fail_not_found(ref.name);
        // Back at an audience still being walked (the start among them): a reference cycle.
        if (state[ref.node] == on_path) fail_cannot_be_referenced(ref.name);
        if (state[ref.node] == done) continue;
        state[ref.node] = on_path;
        if (found) found->push_back(nodes_[ref.node].audience);
        path.emplace_back(ref.node, references_begin(ref.node));
    }
}

std::vector<const Audience*> Graph::dependencies(std::string_view target, const IdSet& stop) const {
    std::vector<const Audience*> found;
    if (target == all_publisher_users) return found;
    const std::uint32_t start = index_of(target);
    if (start == no_node) fail_not_found(target);
    if (stop.contains(target)) return found;

    std::vector<std::uint8_t> state(nodes_.size(), unseen);
    for (const auto& id : stop) {
        if (const auto i = index_of(id); i != no_node) state[i] = done;  // met, never recorded nor followed
    }
    walk(start, state, &found);
    return found;
}

std::vector<std::string> get_audience_dependencies(std::string_view target_ref, const std::vector<Audience>& audiences,
                                                   const IdSet& stop) {
    const Graph graph(audiences);
    std::vector<std::string> ids;
    for (const Audience* a : graph.dependencies(target_ref, stop)) ids.push_back(a->id());
    return ids;
}

bool does_audience_depend_on_lookalike_audience(std::string_view target_ref, const std::vector<Audience>& audiences) {
    const Graph graph(audiences);
    const auto dependencies = graph.dependencies(target_ref, {});
    const Audience* target = graph.find(target_ref);
    if (!target) throw error::CompileError("Audience with id '" + std::string(target_ref) + "' does not exist");
    return target->is_lookalike() ||
           std::any_of(dependencies.begin(), dependencies.end(), [](const Audience* a) { return a->is_lookalike(); });
}

}  // namespace zrc::ab_media::audience
