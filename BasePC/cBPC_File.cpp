/** @file cBPC_File.cpp File access on the platform. */
#include "cBPC_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"

namespace {
// Default for BPC_FileWriteHook, so Open can call the hook without testing whether a program has
// set one.
void NoWriteHook(const char*) {}

// One buffer for the whole program: a ReadChunk on any cBPC_File overwrites what the previous one
// left here, so callers must use or copy the bytes first.
char g_chunk[cBPC_File::CHUNK_SIZE];

// Smallest multiple of 64 above size + 4: at least five zero bytes follow the data.
int64_t PaddedSize(int64_t size) { return ((size + 4) / 64 + 1) * 64; }

// Finds the length by seeking to the end, then puts the stream back where it was, or at the start
// if that place could not be read. Gives 0 both for an empty file and for one that cannot seek,
// and caps longer files at INT32_MAX.
int32_t MeasureStream(FILE* stream) {
    const long here = std::ftell(stream);
    if (std::fseek(stream, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(stream);
    std::fseek(stream, here < 0 ? 0 : here, SEEK_SET);
    if (end <= 0) return 0;
    return end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
}

void ReportOpenFailure(const char* path);

// A stream over `fd`, which was opened without waiting and now blocks as usual; `fd` is closed on failure.
FILE* FileStreamOf(int fd, const char* mode) {
    // O_NONBLOCK was needed only for the open itself; the other flags are kept while this one is
    // cleared. Once fdopen succeeds, the stream owns the descriptor and fclose releases both.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        close(fd);
        return nullptr;
    }
    FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) close(fd);
    return stream;
}

// Opens an existing file for reading only when it is a regular file: a FIFO or device planted under a save's or
// the overlay's name would block the open or the reads for ever. Opened without waiting, then checked.
FILE* OpenRegular(const char* path, const char* mode) {
    // Without O_NONBLOCK, opening a FIFO for reading would wait until some writer appears. Links
    // are followed here, so the check below applies to whatever the link leads to.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Checks the descriptor rather than the path, so the file examined is the very one that will
    // be read, even if the name is changed in between.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        BPC_WarningPrintf("Not A Regular File --> %s", BPC_EscapeControlBytes(path).c_str());
        // Set after close and the warning, since either may change errno.
        errno = EINVAL;
        return nullptr;
    }
    return FileStreamOf(fd, mode);
}

// Opens a file for appending (logs, mostly) without following a link planted under its name and without waiting
// on a FIFO; only a regular file with no second name is kept, so that no line lands in a file of the user's that
// was linked into the logs folder. Quiet: the logger reports through itself.
FILE* FileOpenAppendRegular(const char* path) {
    // O_NOFOLLOW refuses a link only as the last part of the path; linked folders still work. The
    // 0644 applies only to a file created here and is reduced by the umask.
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    return FileStreamOf(fd, "a");
}
}  // namespace

// A temporary file beside `target`, so a write in progress never replaces the old file. Created new (never
// through a link planted under its name), with the target's permissions.
FILE* BPC_OpenTempBeside(const cBPC_String& target, const char* mode, cBPC_String& temp_out) {
    if (target.IsEmpty()) return nullptr;
    // mkstemp replaces the six X's in place, so it needs a writable, terminated copy: "save.dat"
    // becomes "save.dat.XXXXXX" and then a unique name. Staying in the target's folder keeps both
    // on one filesystem, which rename requires.
    std::vector<char> name(target.c_str(), target.c_str() + target.Length());
    for (const char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    struct stat old {};
    // mkstemp creates the file readable and writable by its owner alone. Without this step, the
    // rename would leave the target with those narrower permissions; a target that does not exist
    // yet gets 0644.
    fchmod(fd, stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) {
        close(fd);
        unlink(name.data());
        return nullptr;
    }
    // Set only on success. cBPC_File relies on this: a non-empty temp_path tells Close that a disk
    // write is waiting to be finished.
    temp_out.Set(name.data());
    return stream;
}

// The order matters: data is flushed to the system, synced to disk and closed before the rename,
// so the target's name never moves to a file whose bytes are still pending. The stream is closed
// in every case, so the caller must not use it again.
bool BPC_FinishTemp(FILE* stream, const cBPC_String& temp, const cBPC_String& target, bool keep) {
    bool ok = keep && std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
    // fclose stands first in the condition so that it runs even when an earlier step has failed or
    // `keep` is false.
    ok = (std::fclose(stream) == 0) && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

namespace {
// Tells the user on stdout and through BPC_Progress, but records nothing in the error system;
// callers such as Read and Write do that themselves. A path too long for the buffer is cut short.
void ReportOpenFailure(const char* path) {
    char text[BPC_PRINT_LIMIT + 1];
    // Names from resource lists and saves reach here: shown as the logs show them.
    std::snprintf(text, sizeof text, "Cannot Open File %s\n", BPC_EscapeControlBytes(path).c_str());
    std::fputs(text, stdout);
    std::fflush(stdout);
    BPC_Progress(text);
}
}  // namespace

BPC_FileWriteFunction BPC_FileWriteHook = NoWriteHook;

cBPC_File::~cBPC_File() { Clear(); }

// Returns the object to its empty state. A buffer handed in through OpenMemory lacks FLAG_OWNED
// and is left for its owner to free.
void cBPC_File::Clear() {
    // Close first: a mode-6 memory file writes its buffer out on closing.
    Close();
    if ((flags & FLAG_OWNED) && buffer) std::free(buffer);
    buffer = nullptr;
    path.Clear();
    flags = 0;
    size = 0;
    mode = 0;
    position = 0;
}

// BPC_FILE_MEMORY_WRITE also ends in the default case, since memory files are set up by
// OpenMemory. Open treats the empty string as a failed open.
const char* cBPC_File::GetModeString(int32_t open_mode) {
    switch (open_mode) {
        case BPC_FILE_READ_TEXT: return "rt";
        case BPC_FILE_READ_BINARY: return "rb";
        case BPC_FILE_WRITE_TEXT: return "wt";
        case BPC_FILE_WRITE_BINARY: return "wb";
        case BPC_FILE_APPEND: return "a";
        default: BPC_ErrorPrintf("BPC_SYSTEM Unknown File Open Mode"); return "";
    }
}

FILE* cBPC_File::Open(const char* new_path, int32_t open_mode) {
    // Copied before Clear, which wipes the stored path that a null or empty `new_path` falls back
    // on.
    cBPC_String p = (new_path && new_path[0]) ? cBPC_String(new_path) : path;
    if (p.IsEmpty()) return nullptr;
    Clear();
    p.ToForwardSlashes();
    const bool writing = open_mode == BPC_FILE_WRITE_TEXT || open_mode == BPC_FILE_WRITE_BINARY;
    // Runs before the open is tried, so the hook also hears of files that then fail to open.
    if (writing || open_mode == BPC_FILE_APPEND) BPC_FileWriteHook(p.c_str());
    const char* mode_text = GetModeString(open_mode);

    FILE* stream = nullptr;
    if (mode_text[0] != '\0') {
        // Linux has no text mode: "t" would only be ignored.
        const char* stdio_mode = open_mode == BPC_FILE_READ_TEXT ? "r" : open_mode == BPC_FILE_WRITE_TEXT ? "w" : mode_text;
        // Writing goes to a temporary file and touches the target only on Close; appending works
        // on the real file directly; reading accepts regular files only.
        stream = writing ? BPC_OpenTempBeside(p, stdio_mode, temp_path)
                         : open_mode == BPC_FILE_APPEND ? FileOpenAppendRegular(p.c_str())
                                                        : OpenRegular(p.c_str(), stdio_mode);
    }
    if (stream == nullptr) {
        ReportOpenFailure((new_path && new_path[0]) ? new_path : p.c_str());
        return nullptr;
    }
    flags = (flags | FLAG_OPEN) & ~FLAG_MEMORY;
    file = stream;
    // The path is stored only once the stream exists, so a failed open leaves the object with no
    // path to fall back on.
    path = p;
    mode = open_mode;
    position = 0;
    write_failed = false;
    size = writing ? 0 : MeasureStream(stream);
    return stream;
}

// Finishes the temporary file and forgets its name. With `keep` false no error is raised here,
// because the failed Write has already raised one.
bool cBPC_File::FinishDiskWrite(bool keep) {
    const bool ok = BPC_FinishTemp(file, temp_path, path, keep);
    temp_path.Clear();
    if (keep && !ok) BPC_SETERROR(BPC_ERR_FILE_WRITE);
    return ok;
}

// Three cases: a mode-6 memory file is written out through a temporary file, a disk write is
// renamed into place, and other streams are just closed. Closing an object that has nothing open
// succeeds.
bool cBPC_File::Close() {
    bool ok = true;
    if ((flags & FLAG_MEMORY) && (flags & FLAG_OPEN) && mode == BPC_FILE_MEMORY_WRITE) {
        bool written = false;
        if (path.IsNotEmpty() && buffer) {
            BPC_FileWriteHook(path.c_str());
            cBPC_String temp;
            FILE* out = BPC_OpenTempBeside(path, "wb", temp);
            if (out) {
                // Writes the full size given to OpenMemory, not just the part up to the current
                // position.
                const bool complete = std::fwrite(buffer, 1, static_cast<size_t>(size), out) == static_cast<size_t>(size);
                written = BPC_FinishTemp(out, temp, path, complete);
            }
        }
        // Returns before the state is reset, so the memory file stays open with its buffer and a
        // later Close can try again, for instance after SetPath.
        if (!written) {
            BPC_WarningPrintf("Cannot Close File %s", path.c_str());
            return false;
        }
    } else if (file) {
        if (temp_path.IsNotEmpty()) {
            // One failed Write is enough to discard the temporary file, leaving the old target as
            // it was.
            ok = FinishDiskWrite(!write_failed);
        } else {
            if (mode == BPC_FILE_APPEND) std::fflush(file);
            std::fclose(file);
        }
    }
    flags &= ~FLAG_OPEN;
    file = nullptr;
    mode = 0;
    position = 0;
    write_failed = false;
    return ok;
}

// With nothing open, this asks the system about the stored path; a file that does not exist yet
// counts as not writable.
bool cBPC_File::IsWritable() const {
    if (flags & FLAG_MEMORY) return true;
    if (file) return mode == BPC_FILE_WRITE_TEXT || mode == BPC_FILE_WRITE_BINARY || mode == BPC_FILE_APPEND;
    return path.IsNotEmpty() && access(path.c_str(), W_OK) == 0;
}

int32_t cBPC_File::Tell() const {
    if (flags & FLAG_MEMORY) return position;
    if (file) {
        const long at = std::ftell(file);
        return at < 0 ? 0 : (at > INT32_MAX ? INT32_MAX : static_cast<int32_t>(at));
    }
    return 0;
}

// For a disk file this is fseek. For a memory file the position must land on an existing byte:
// with size 10, seeking to 9 succeeds, while 10 or more leaves the position at 9 and returns -1.
int32_t cBPC_File::Seek(int32_t offset, int32_t origin) {
    if (file) return std::fseek(file, offset, origin) == 0 ? 0 : -1;
    if (!(flags & FLAG_MEMORY)) return 0;
    if (size <= 0) {
        position = 0;
        return 0;
    }
    int64_t target = 0;
    switch (origin) {
        case SEEK_SET: target = offset; break;
        // Added in 64 bits, so a large offset cannot overflow before the range checks.
        case SEEK_CUR: target = static_cast<int64_t>(position) + offset; break;
        case SEEK_END: target = static_cast<int64_t>(size) + offset; break;
        default: return -1;
    }
    if (target < 0) return -1;  // before the start: refused, the position stays
    if (target >= size) {
        position = size - 1;
        return -1;
    }
    position = static_cast<int32_t>(target);
    return 0;
}

// A size of 0 also means not measured yet: with only a path set, the file is opened briefly,
// measured and the result kept. An empty file is therefore probed again on each call.
int32_t cBPC_File::GetSize() {
    if (!(flags & FLAG_MEMORY) && file == nullptr && size == 0 && path.IsNotEmpty()) {
        if (FILE* probe = OpenRegular(path.c_str(), "rb")) {
            size = MeasureStream(probe);
            std::fclose(probe);
        }
    }
    return size;
}

bool cBPC_File::OpenForReading() { return Open(nullptr, BPC_FILE_READ_BINARY) != nullptr; }

int32_t cBPC_File::Read(void* out, int32_t element_size, int32_t count) {
    if (out == nullptr || element_size <= 0 || count <= 0) return 0;
    if (flags & FLAG_MEMORY) {
        if (buffer == nullptr) return 0;
        // A read past the end is shortened: with size 10 and position 8, asking for two elements
        // of 4 bytes copies 2 bytes and returns 2.
        const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(size) - position);
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(element_size) * count, left);
        std::memcpy(out, buffer + position, static_cast<size_t>(n));
        position += static_cast<int32_t>(n);
        return static_cast<int32_t>(n);
    }
    if (file == nullptr && !OpenForReading()) return BPC_SETERROR(BPC_ERR_FILE);
    return static_cast<int32_t>(std::fread(out, static_cast<size_t>(element_size), static_cast<size_t>(count), file));
}

// Returns the error system's current code, not a count, so an earlier error still held there shows
// up even when this write succeeds.
int32_t cBPC_File::Write(const void* data, int32_t element_size, int32_t count) {
    if (data == nullptr) return BPC_SETERROR(BPC_ERR_FILE);
    if (element_size <= 0 || count <= 0) return BPC_Error().GetCurrent();
    const int64_t n = static_cast<int64_t>(element_size) * count;
    if (flags & FLAG_MEMORY) {
        // A memory file never grows, and a write that does not fit copies nothing: with size 10
        // and position 8, 4 bytes are refused.
        if (buffer == nullptr || position + n > size) return BPC_SETERROR(BPC_ERR_FILE);
        std::memcpy(buffer + position, data, static_cast<size_t>(n));
        position += static_cast<int32_t>(n);
        return BPC_Error().GetCurrent();
    }
    // A write without an open file starts a fresh one at the stored path; Close then replaces the
    // old contents rather than adding to them.
    if (file == nullptr && Open(nullptr, BPC_FILE_WRITE_BINARY) == nullptr) return BPC_SETERROR(BPC_ERR_FILE);
    if (std::fwrite(data, static_cast<size_t>(element_size), static_cast<size_t>(count), file) < static_cast<size_t>(count)) {
        write_failed = true;  // the old file is kept on closing
        return BPC_SETERROR(BPC_ERR_FILE_WRITE);
    }
    return BPC_Error().GetCurrent();
}

char* cBPC_File::ReadAll() {
    if ((flags & FLAG_MEMORY) && buffer) return buffer;
    if (file == nullptr && !OpenForReading()) return nullptr;
    if (mode != BPC_FILE_READ_TEXT && mode != BPC_FILE_READ_BINARY) return nullptr;
    const int64_t length = MeasureStream(file);
    // MeasureStream caps at INT32_MAX, whose padded size is above the limit, so files too long for
    // the 32-bit size are refused here rather than loaded in part.
    if (length <= 0 || PaddedSize(length) > INT32_MAX) {
        Close();
        return nullptr;
    }
    if ((flags & FLAG_OWNED) && buffer) std::free(buffer);
    buffer = nullptr;
    flags &= ~FLAG_OWNED;
    // calloc supplies the zero padding, so text can be read as a terminated string. A length of 59
    // takes 64 bytes, leaving five zeros; 60 takes 128.
    char* data = static_cast<char*>(std::calloc(static_cast<size_t>(PaddedSize(length)), 1));
    if (data == nullptr) {
        BPC_SETERROR(BPC_ERR_MEMORY);
        Close();
        return nullptr;
    }
    // Earlier reads may have moved the stream, and MeasureStream restores that place, so reading
    // must restart from the beginning.
    std::rewind(file);
    const size_t got = std::fread(data, 1, static_cast<size_t>(length), file);
    Close();
    if (got != static_cast<size_t>(length)) {
        // The file changed under us: a short image would read as valid data.
        std::free(data);
        BPC_SETERROR(BPC_ERR_FILE_LOAD);
        return nullptr;
    }
    buffer = data;
    size = static_cast<int32_t>(length);
    flags |= FLAG_OWNED;
    return buffer;
}

// Dropping FLAG_OWNED keeps Clear and the destructor from freeing what the caller now holds. The
// size is left unchanged.
char* cBPC_File::DetachBuffer() {
    char* taken = buffer;
    // A memory file has nothing left behind it once its bytes are gone.
    if (flags & FLAG_MEMORY) flags &= ~FLAG_OPEN;
    flags &= ~(FLAG_OWNED | FLAG_MEMORY);
    buffer = nullptr;
    position = 0;
    return taken;
}

const char* cBPC_File::GetChunkBuffer() { return g_chunk; }

int32_t cBPC_File::ReadChunk() {
    if (flags & FLAG_MEMORY) {
        if (buffer == nullptr) return 0;
        const int32_t n = std::clamp(size - position, 0, CHUNK_SIZE);
        std::memcpy(g_chunk, buffer + position, static_cast<size_t>(n));
        position += n;
        return n;
    }
    // Here 0 can mean failure as well as the end; only the failure to open raises an error.
    if (file == nullptr && !OpenForReading()) {
        BPC_SETERROR(BPC_ERR_FILE);
        return 0;
    }
    return static_cast<int32_t>(std::fread(g_chunk, 1, CHUNK_SIZE, file));
}

int32_t cBPC_File::OpenMemory(int32_t memory_size, int32_t memory_mode, char* memory) {
    // Also wipes the path, so for a mode-6 file SetPath has to come after OpenMemory.
    Clear();
    if (memory_size <= 0) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    if (memory) {
        // The caller's memory is used in place: it must hold `memory_size` bytes and outlive this
        // object's use of it.
        buffer = memory;
        flags = FLAG_OPEN | FLAG_MEMORY;
    } else {
        buffer = static_cast<char*>(std::calloc(static_cast<size_t>(PaddedSize(memory_size)), 1));
        if (buffer == nullptr) return BPC_SETERROR(BPC_ERR_MEMORY);
        flags = FLAG_OWNED | FLAG_OPEN | FLAG_MEMORY;
    }
    mode = memory_mode;
    size = memory_size;
    position = 0;
    return BPC_Error().GetCurrent();
}

void cBPC_File::SetPath(const char* new_path) {
    path.Set(new_path);
    path.ToForwardSlashes();
}

char* BPC_LoadFile(const char* path, int32_t* size_out) {
    if (size_out) *size_out = 0;
    if (path == nullptr) return nullptr;
    cBPC_File f;
    if (f.Open(path, BPC_FILE_READ_BINARY) == nullptr) return nullptr;
    if (f.ReadAll() == nullptr) return nullptr;
    if (size_out) *size_out = f.GetSize();
    // The buffer is detached before `f` goes out of scope; otherwise its destructor would free it.
    return f.DetachBuffer();
}

size_t BPC_ReadBlock(FILE* stream, void* out, size_t n) {
    if (stream == nullptr) {
        BPC_SETERROR(BPC_ERR_FILE);
        return 0;
    }
    if (out == nullptr || n == 0) return 0;
    // Reads the block as one element, so a partial block counts as 0 and raises an error, though
    // `out` may already hold some of its bytes.
    const size_t got = std::fread(out, n, 1, stream);
    if (got != 1) BPC_SETERROR(BPC_ERR_FILE_LOAD);
    return got;
}

// Tests by opening, so a folder, a FIFO or a file that may not be read counts as not existing.
bool BPC_FileExists(const char* path) {
    if (path == nullptr || path[0] == '\0') return true;
    FILE* f = OpenRegular(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

FILE* BPC_OpenAppend(const char* path) {
    cBPC_String p(path);
    if (p.IsEmpty()) return nullptr;
    p.ToForwardSlashes();
    if (BPC_FileWriteHook) BPC_FileWriteHook(p.c_str());
    return FileOpenAppendRegular(p.c_str());
}

void BPC_CloseStream(FILE* stream) {
    if (stream) std::fclose(stream);
}

bool BPC_LoadFileBytes(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    int32_t size = 0;
    char* data = BPC_LoadFile(path, &size);
    // BPC_LoadFile gives null for an empty file as well as a missing one, so a second open tells
    // them apart. The path is tested first because BPC_FileExists accepts a null or empty one.
    if (data == nullptr) return path && path[0] && BPC_FileExists(path);
    out.assign(data, data + size);
    std::free(data);
    return true;
}
