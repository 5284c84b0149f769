#pragma once
// The extraction plan: everything the library folder will hold, produced one file per step.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extract/byte_source.h"
#include "extract/disc_image.h"
#include "extract/output_file.h"
#include "extract/res_archive.h"

namespace kro::extract {

struct ExtractJob {
    double weight = 0.0;
    std::function<bool(OutputFile&)> run;  // false after storing an error key in the extractor
};

class Extractor {
public:
    Extractor() = default;
    // Jobs refer to the extractor by address: it never moves.
    Extractor(const Extractor&) = delete;
    Extractor& operator=(const Extractor&) = delete;

    // Opens the disc and builds the plan; false with a key in error().
    bool open(std::unique_ptr<ByteSource> source);
    bool prepare();
    // Runs the next job into `out`: true when it produced a file. False once an error is set
    // or no job is left; the caller tells the two apart by error().
    bool step(OutputFile& out);

    void set_error(std::string key) { error_ = std::move(key); }
    // Stores the key and answers false: the end of every failed job or plan step.
    bool fail(std::string key) {
        set_error(std::move(key));
        return false;
    }
    void add_job(double weight, std::function<bool(OutputFile&)> job);
    void add_copy(std::string disc_path, std::string library_path, double weight);

    const std::string& error() const { return error_; }
    double done_weight() const { return done_weight_; }
    double total_weight() const { return total_weight_; }
    size_t job_count() const { return jobs_.size(); }

private:
    using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;
    void plan_archive(const SharedBytes& archive, const std::vector<ResEntry>& entries, const std::string& stem);

    CdImage disc_;
    std::vector<ExtractJob> jobs_;
    uint64_t next_ = 0;
    double done_weight_ = 0.0;
    double total_weight_ = 0.0;
    std::string error_;
    SharedBytes image_archive_;
    std::vector<SharedBytes> archives_;
};

// The name, ASCII-lower-cased, ends with `suffix` (given in lower case).
bool ends_with_nocase(std::string_view name, std::string_view suffix);
// The name without its last '.' and what follows, ASCII-lower-cased.
std::string lower_stem(std::string_view name);
std::string ascii_lower(std::string_view text);

}  // namespace kro::extract
