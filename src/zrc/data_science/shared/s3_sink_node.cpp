#include "zrc/data_science/shared/s3_sink_node.hpp"

#include "json/schema.hpp"
#include "messages/s3_sink/s3_sink.hpp"
#include "wire/frame.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(S3Provider, json::enumeration("S3Provider", "Aws", "Gcs"));

using N = S3SinkComputationNode;
ZRC_JSON_DEFINE(N, json::record("S3SinkComputationNode", json::field("specificationId", &N::specificationId),
                                json::field("endpoint", &N::endpoint),
                                json::field("region", &N::region, json::defaulted),
                                json::field("credentialsDependencyId", &N::credentialsDependencyId),
                                json::field("uploadDependencyId", &N::uploadDependencyId),
                                json::field("s3Provider", &N::s3Provider, json::defaulted)));

void check_s3_sink_region(const S3SinkComputationNode& node) {
    if (node.s3Provider == S3Provider::Aws && node.region.empty()) {
        throw error::CompileError("AWS S3Sink Computation requires region to be set");
    }
}

void encode_s3_sink_configuration(wire::Bytes& out, std::string_view endpoint, std::string_view region,
                                  S3Provider provider, const S3Upload& upload,
                                  std::optional<std::string_view> credentials) {
    namespace s3 = kelvo_s3_sink_worker_api::proto::compute_s3_sink;
    namespace config = s3::s3_sink_worker_configuration;
    using wire::field_size;
    using wire::implicit_field_size;
    using Form = S3Upload::Form;
    // From the innermost message out: the zip's file, the format, the object.
    const std::size_t file = implicit_field_size(upload.key.size()) + implicit_field_size(upload.path.size());
    const std::size_t zip = upload.form == Form::single_file ? field_size(file) : field_size(0);
    const std::size_t format = field_size(upload.form == Form::raw ? implicit_field_size(upload.key.size()) : zip);
    const std::size_t object = implicit_field_size(upload.dependency.size()) + format;
    const std::size_t credential = credentials ? implicit_field_size(credentials->size()) : 0;  // the platform's is 0
    const std::size_t provider_field = wire::implicit_varint_field_size(static_cast<std::uint64_t>(provider));
    const std::size_t size = implicit_field_size(endpoint.size()) + implicit_field_size(region.size()) +
                             field_size(object) + provider_field + field_size(credential);

    out.clear();
    wire::Cursor c = wire::Cursor::append(out, wire::varint_size(size) + size);
    c.varint(size);
    c.implicit(config::ENDPOINT, endpoint);
    c.implicit(config::REGION, region);
    c.head(config::OBJECTS, object);
    c.implicit(s3::s3_object::DEPENDENCY, upload.dependency);
    if (upload.form == Form::raw) {
        c.head(s3::s3_object::RAW, implicit_field_size(upload.key.size()));
        c.implicit(s3::s3_raw_object::KEY, upload.key);
    } else {
        c.head(s3::s3_object::ZIP, zip);
        if (upload.form == Form::single_file) {
            c.head(s3::s3_zip_object::SINGLE_FILE, file);
            c.implicit(s3::s3_single_file::KEY, upload.key);
            c.implicit(s3::s3_single_file::PATH, upload.path);
        } else {
            c.head(s3::s3_zip_object::ALL_FILES, 0);
        }
    }
    c.implicit_varint(config::PROVIDER, static_cast<std::uint64_t>(provider));
    if (credentials) {
        c.head(config::DEPENDENCY, credential);
        c.implicit(s3::credentials_dependency::DEPENDENCY, *credentials);
    } else {
        c.head(config::PLATFORM, 0);
    }
}

}  // namespace zrc::data_science::shared
