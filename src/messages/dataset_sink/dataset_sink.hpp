#pragma once
// Configuration of the dataset sink worker, which stores node results as datasets.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace kelvo_dataset_sink_worker_api::proto::dataset_sink {

struct SingleFile {
    std::string name;
    std::optional<std::string> dataset_name;  // the dataset, on the one file a v14+ sink input lists
    ZRC_WIRE_MESSAGE(SingleFile);
};

struct FileSelection {
    std::vector<SingleFile> files;
    ZRC_WIRE_MESSAGE(FileSelection);
};

// Every file of the archive.
struct AllFiles {
    ZRC_WIRE_MESSAGE(AllFiles);
};

namespace zip_file_selection {
// Cases All (1), Files (2).
using Selection = std::variant<std::monostate, AllFiles, FileSelection>;
}  // namespace zip_file_selection

struct ZipFileSelection {
    zip_file_selection::Selection selection;
    ZRC_WIRE_MESSAGE(ZipFileSelection);
};

// The input is one file.
struct RawFile {
    ZRC_WIRE_MESSAGE(RawFile);
};

namespace sink_input {
// Cases Raw (3), Zip (4).
using File = std::variant<std::monostate, RawFile, ZipFileSelection>;
}  // namespace sink_input

struct SinkInput {
    std::string dependency;
    std::string name;
    sink_input::File file;
    ZRC_WIRE_MESSAGE(SinkInput);
};

struct DatasetSinkWorkerConfiguration {
    std::vector<SinkInput> inputs;
    std::string encryption_key_dependency;
    std::optional<std::string> dataset_import_id;
    bool is_key_hex_encoded = false;
    ZRC_WIRE_MESSAGE(DatasetSinkWorkerConfiguration);
};

}  // namespace kelvo_dataset_sink_worker_api::proto::dataset_sink
