#include "zrc/ab_media/v1/compiler.hpp"

namespace zrc::ab_media::v1 {

media::Room compile(const AbMediaComputeV1& compute, const Features& features,
                    const media::compatibility::ConsumerRequirements&) {
    return v0::compile(compute, features, GRAPH);
}

}  // namespace zrc::ab_media::v1
