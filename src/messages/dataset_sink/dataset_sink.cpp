#include "messages/dataset_sink/dataset_sink.hpp"

#include "wire/schema.hpp"

namespace kelvo_dataset_sink_worker_api::proto::dataset_sink {

namespace w = zrc::wire;

const w::MessageInfo& SingleFile::wire_info() {
    static const auto info = w::message<SingleFile>("SingleFile",
        w::field(1, "name", &SingleFile::name),
        w::field(2, "dataset_name", &SingleFile::dataset_name));
    return info;
}

const w::MessageInfo& FileSelection::wire_info() {
    static const auto info = w::message<FileSelection>("FileSelection", w::field(1, "files", &FileSelection::files));
    return info;
}

const w::MessageInfo& AllFiles::wire_info() {
    static const auto info = w::message<AllFiles>("AllFiles");
    return info;
}

const w::MessageInfo& ZipFileSelection::wire_info() {
    static const auto info = w::message<ZipFileSelection>("ZipFileSelection",
        w::oneof("selection", &ZipFileSelection::selection, {{1, "All"}, {2, "Files"}}));
    return info;
}

const w::MessageInfo& RawFile::wire_info() {
    static const auto info = w::message<RawFile>("RawFile");
    return info;
}

const w::MessageInfo& SinkInput::wire_info() {
    static const auto info = w::message<SinkInput>("SinkInput",
        w::field(1, "dependency", &SinkInput::dependency),
        w::field(2, "name", &SinkInput::name),
        w::oneof("file", &SinkInput::file, {{3, "Raw"}, {4, "Zip"}}));
    return info;
}

const w::MessageInfo& DatasetSinkWorkerConfiguration::wire_info() {
    using M = DatasetSinkWorkerConfiguration;
    static const auto info = w::message<M>("DatasetSinkWorkerConfiguration",
        w::field(1, "inputs", &M::inputs),
        w::field(2, "encryption_key_dependency", &M::encryption_key_dependency),
        w::field(3, "dataset_import_id", &M::dataset_import_id),
        w::field(4, "is_key_hex_encoded", &M::is_key_hex_encoded));
    return info;
}

}  // namespace kelvo_dataset_sink_worker_api::proto::dataset_sink
