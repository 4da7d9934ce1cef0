#include "zrc/data_science/shared/node_v6.hpp"

#include <array>
#include <type_traits>
#include <utility>

#include "json/schema.hpp"

namespace zrc::data_science::v6::shared {

namespace {

// The unions below read and write like json::one_key_union, their members without content as an
// empty array ({"raw": []}), except that a wrong content of such a member is refused naming the
// member by its type name ("tuple variant ExportType::Raw"), which differs from its key "raw".
// TYPE_NAMES holds those names, empty for members with content (read and written as they are).
template <class Union, std::size_t N>
struct KeyedUnion {
    std::string_view name;
    std::array<std::string_view, N> keys;
    std::array<std::string_view, N> type_names;

    void read(json::Source& source, Union& value) const {
        source.read_enum(json::EnumInfo{name, keys.data(), N}, [&](std::size_t index, json::VariantAccess& access) {
            read_member(index, access, value, std::make_index_sequence<N>{});
        });
    }

    template <std::size_t... I>
    void read_member(std::size_t index, json::VariantAccess& access, Union& value, std::index_sequence<I...>) const {
        auto member = [&](auto constant) {
            constexpr std::size_t M = decltype(constant)::value;
            if (M != index) return;
            auto& content = value.template emplace<M>();
            if constexpr (std::is_empty_v<std::decay_t<decltype(content)>>) {
                json::read_tuple(access, json::RecordInfo{"tuple variant ", name, type_names[M], nullptr, 0},
                                 [](std::size_t, json::Source&) {});
            } else {
                json_read(access.newtype(), content);
            }
        };
        (member(std::integral_constant<std::size_t, I>{}), ...);
    }

    void write(json::Writer& writer, const Union& value) const {
        writer.begin_object();
        writer.key(keys[value.index()]);
        std::visit(
            [&writer](const auto& content) {
                if constexpr (std::is_empty_v<std::decay_t<decltype(content)>>) {
                    writer.begin_array();
                    writer.end_array();
                } else {
                    json_write(writer, content);
                }
            },
            static_cast<const typename Union::variant&>(value));
        writer.end_object();
    }
};

constexpr KeyedUnion<ExportType, 3> export_type_schema{
    "ExportType", {"raw", "zipSingleFile", "zipAllFiles"}, {"Raw", "", "ZipAllFiles"}};
constexpr KeyedUnion<ZipInputDataType, 2> zip_input_data_type_schema{"ZipInputDataType", {"all", "files"}, {"All", ""}};
constexpr KeyedUnion<InputDataType, 2> input_data_type_schema{"InputDataType", {"raw", "zip"}, {"Raw", ""}};

}  // namespace

void json_read(json::Source& source, ExportType& value) { export_type_schema.read(source, value); }
void json_write(json::Writer& writer, const ExportType& value) { export_type_schema.write(writer, value); }
void json_read(json::Source& source, ZipInputDataType& value) { zip_input_data_type_schema.read(source, value); }
void json_write(json::Writer& writer, const ZipInputDataType& value) { zip_input_data_type_schema.write(writer, value); }
void json_read(json::Source& source, InputDataType& value) { input_data_type_schema.read(source, value); }
void json_write(json::Writer& writer, const InputDataType& value) { input_data_type_schema.write(writer, value); }

ZRC_JSON_DEFINE(AwsConfig, json::record("AwsConfig", json::field("objectKey", &AwsConfig::objectKey),
                                        json::field("bucket", &AwsConfig::bucket), json::field("region", &AwsConfig::region)));

ZRC_JSON_DEFINE(ExportNodeDependency, json::record("ExportNodeDependency", json::field("name", &ExportNodeDependency::name),
                                                   json::field("exportType", &ExportNodeDependency::exportType)));

ZRC_JSON_DEFINE(PreviewComputationNode,
                json::record("PreviewComputationNode", json::field("dependency", &PreviewComputationNode::dependency),
                             json::field("quotaBytes", &PreviewComputationNode::quotaBytes)));

ZRC_JSON_DEFINE(DatasetSinkInput, json::record("DatasetSinkInput", json::field("dependency", &DatasetSinkInput::dependency),
                                               json::field("datasetName", &DatasetSinkInput::datasetName),
                                               json::field("inputDataType", &DatasetSinkInput::inputDataType)));

ZRC_JSON_DEFINE(DatasetSinkEncryptionKeyDependency,
                json::record("DatasetSinkEncryptionKeyDependency",
                             json::field("dependency", &DatasetSinkEncryptionKeyDependency::dependency),
                             json::field("isKeyHexEncoded", &DatasetSinkEncryptionKeyDependency::isKeyHexEncoded)));

ZRC_JSON_DEFINE(DatasetSinkComputationNode,
                json::record("DatasetSinkComputationNode", json::field("input", &DatasetSinkComputationNode::input),
                             json::field("encryptionKeyDependency", &DatasetSinkComputationNode::encryptionKeyDependency),
                             json::field("specificationId", &DatasetSinkComputationNode::specificationId),
                             json::field("datasetImportId", &DatasetSinkComputationNode::datasetImportId)));

}  // namespace zrc::data_science::v6::shared
