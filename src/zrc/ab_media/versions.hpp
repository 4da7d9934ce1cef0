#pragma once
// The Audience Builder computation versions, v0 to v7, in the order of their keys: the one list
// from which the computation member of room documents, the creation payloads and the upgrade
// derive (docs/adding-a-version.md).
//
// A version is its descriptor (vN/version.hpp: key, record names, Compute and Create records,
// see shared/records.hpp) and two functions in its namespace, found by the front end from the
// version's records:
//
//     data_room::AbMediaDav create_wrapper(CreateAbMediaVN create);
//     kelvo_data_room_api::proto::data_room::DataRoom compile(
//         const AbMediaComputeVN& compute, const std::vector<std::string>& features,
//         const media::compatibility::ConsumerRequirements& consumes);
//
// both throwing error::CompileError.
#include "zrc/ab_media/v0/version.hpp"
#include "zrc/ab_media/v1/version.hpp"
#include "zrc/ab_media/v1/compiler.hpp"  // v0 and v1 compile
#include "zrc/ab_media/v2/version.hpp"
#include "zrc/ab_media/v3/version.hpp"
#include "zrc/ab_media/v4/version.hpp"
#include "zrc/ab_media/v5/version.hpp"
#include "zrc/ab_media/v6/version.hpp"
#include "zrc/ab_media/v7/version.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::ab_media {

using Versions = versioned::List<v0::V0, v1::V1, v2::V2, v3::V3, v4::V4, v5::V5, v6::V6, v7::V7>;

// The version rooms upgrade to: the newest.
using Latest = v7::V7;

// A version's document types.
using versioned::ComputeOf;
using versioned::CreateOf;

}  // namespace zrc::ab_media
