#include <gtest/gtest.h>

#include "core/ds_shared_record_cases.hpp"
#include "messages/s3_sink/s3_sink.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/s3_sink_node.hpp"
#include "zrc/error/error.hpp"

namespace ds = zrc::data_science::shared;
using ds_shared_test::Case;
using ds_shared_test::check_cases;

namespace {

TEST(S3SinkComputationNode, Json) {
    const Case cases[] = {
        // Region and provider take their defaults and are always written.
        {R"({"uploadDependencyId":"u","credentialsDependencyId":"c","endpoint":"e","specificationId":"s","x":[]})",
         R"({"specificationId":"s","endpoint":"e","region":"","credentialsDependencyId":"c","uploadDependencyId":"u","s3Provider":"Aws"})"},
        {R"({"specificationId":"s","endpoint":"e","region":"eu","credentialsDependencyId":"c","uploadDependencyId":"u","s3Provider":{"Gcs":null}})",
         R"({"specificationId":"s","endpoint":"e","region":"eu","credentialsDependencyId":"c","uploadDependencyId":"u","s3Provider":"Gcs"})"},
        {R"(["s","e","r","c","u"])",
         R"({"specificationId":"s","endpoint":"e","region":"r","credentialsDependencyId":"c","uploadDependencyId":"u","s3Provider":"Aws"})"},
        {R"(["s","e","r","c","u","Gcs"])",
         R"({"specificationId":"s","endpoint":"e","region":"r","credentialsDependencyId":"c","uploadDependencyId":"u","s3Provider":"Gcs"})"},
        // A short array counts up to the first required place it lacks, defaulted places included.
        {R"(["s","e"])", "error: invalid length 3, expected struct S3SinkComputationNode with 6 elements"},
        {R"(["s","e","r"])", "error: invalid length 3, expected struct S3SinkComputationNode with 6 elements"},
        {R"(["s","e","r","c"])", "error: invalid length 4, expected struct S3SinkComputationNode with 6 elements"},
        {R"(["s"])", "error: invalid length 1, expected struct S3SinkComputationNode with 6 elements"},
        {R"(["s","e","r","c","u","Aws",1])", "error: trailing characters"},
        {R"({"specificationId":"s","endpoint":"e","uploadDependencyId":"u"})", "error: missing field `credentialsDependencyId`"},
        {R"({"endpoint":"e"})", "error: missing field `specificationId`"},
        {R"({"region":null})", "error: invalid type: null, expected a string"},
        {R"({"s3Provider":null})", "error: expected value"},
        {R"({"s3Provider":"aws"})", "error: unknown variant `aws`, expected `Aws` or `Gcs`"},
        {R"({"region":"a","region":"b"})", "error: duplicate field `region`"},
        {"true", "error: invalid type: boolean `true`, expected struct S3SinkComputationNode"},
    };
    check_cases<ds::S3SinkComputationNode>(cases);
}

TEST(S3SinkComputationNode, AwsNeedsARegion) {
    auto node = zrc::json::from_str<ds::S3SinkComputationNode>(
        R"({"specificationId":"s","endpoint":"e","credentialsDependencyId":"c","uploadDependencyId":"u"})");
    try {
        ds::check_s3_sink_region(node);
        ADD_FAILURE() << "accepted";
    } catch (const zrc::error::CompileError& e) {
        EXPECT_EQ(e.text(), "AWS S3Sink Computation requires region to be set");
    }
    node.s3Provider = ds::S3Provider::Gcs;
    EXPECT_NO_THROW(ds::check_s3_sink_region(node));
    node.s3Provider = ds::S3Provider::Aws;
    node.region = "eu-west-1";
    EXPECT_NO_THROW(ds::check_s3_sink_region(node));
}

// Framed by hand: byte for byte the engine's encoding of the message, for every form of upload and
// of credentials, and texts of every length class.
TEST(S3SinkWorkerConfiguration, FramedAsTheEngineEncodesIt) {
    namespace s3 = kelvo_s3_sink_worker_api::proto::compute_s3_sink;
    using Form = ds::S3Upload::Form;
    const std::string long_text(200, 'k');
    struct Case {
        std::string_view endpoint, region;
        ds::S3Provider provider;
        ds::S3Upload upload;
        std::optional<std::string_view> credentials;
        s3::S3SinkWorkerConfiguration expected;
    };
    const Case cases[] = {
        {"e", "r", ds::S3Provider::Aws, {"n", Form::all_files, {}, {}}, "c",
         {"e", "r", {{"n", s3::S3ZipObject{s3::S3AllFiles{}}}}, s3::S3Provider::Aws, s3::CredentialsDependency{"c"}, {}}},
        {"e", "", ds::S3Provider::Gcs, {"n", Form::raw, "key", {}}, std::nullopt,
         {"e", "", {{"n", s3::S3RawObject{"key"}}}, s3::S3Provider::Gcs, s3::PlatformCredentials{0}, {}}},
        {long_text, long_text, ds::S3Provider::Aws, {long_text, Form::single_file, long_text, "p.csv"}, "",
         {long_text, long_text, {{long_text, s3::S3ZipObject{s3::S3SingleFile{long_text, "p.csv"}}}}, s3::S3Provider::Aws,
          s3::CredentialsDependency{""}, {}}},
        {"", "", ds::S3Provider::Aws, {"", Form::single_file, "", ""}, std::nullopt,
         {"", "", {{"", s3::S3ZipObject{s3::S3SingleFile{}}}}, s3::S3Provider::Aws, s3::PlatformCredentials{0}, {}}},
        {"", "", ds::S3Provider::Aws, {"", Form::raw, "", {}}, "c",
         {"", "", {{"", s3::S3RawObject{}}}, s3::S3Provider::Aws, s3::CredentialsDependency{"c"}, {}}},
    };
    for (const auto& c : cases) {
        zrc::wire::Bytes framed{9, 9};  // what the buffer held before is replaced
        ds::encode_s3_sink_configuration(framed, c.endpoint, c.region, c.provider, c.upload, c.credentials);
        EXPECT_EQ(framed, zrc::wire::encode_length_delimited(c.expected)) << c.endpoint.size();
    }
}

}  // namespace
