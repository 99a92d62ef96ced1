#pragma once
// Reading and writing song files, and the file helpers shared by everything
// that writes one of our files (songs, dumps).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPlektrixDoc;

// The messages the user sees.
constexpr const char* kMsgNotPlektrixFile = "This is not a valid Plektrix file.";
constexpr const char* kMsgUnexpectedFormat = "Unexpected file format.";
constexpr const char* kMsgOpenFailed = "Failed to open document.";
constexpr const char* kMsgSaveFailed = "Failed to save document.";

// The first string of every song file.
constexpr const char* kFileSignature = "1PKFF";

// Loads a whole song file held in memory into doc. On success the document is
// replaced, its modified flag cleared and hint 5 sent. On failure error holds
// the message and the document, its contents and its modified flag are
// exactly as before.
bool LoadDocumentFromBytes(CPlektrixDoc& doc, const std::uint8_t* data, std::size_t size, std::string& error);

// The song file of doc, as OnSaveDocument writes it. Changes nothing.
std::vector<std::uint8_t> SaveDocumentToBytes(CPlektrixDoc& doc);

// Reads a regular file whole. Refuses directories, devices and pipes (a pipe
// could block the program forever). error names the file and the cause.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data, std::string& error);

// Writes data to a temporary file beside path, flushes it to the disk and
// renames it over path, so that a failure at any point leaves the previous
// file as it was. A symbolic link at path keeps pointing to the new contents.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string& error);

// The same for contents written piece by piece as they are produced: Open
// makes the temporary file, Write appends, Commit flushes and renames. A file
// not committed (an error, or the object destroyed first) is removed and the
// previous file stays. error names the file and the cause, as above.
class CSafeFile {
 public:
  CSafeFile() = default;
  ~CSafeFile();
  CSafeFile(const CSafeFile&) = delete;
  CSafeFile& operator=(const CSafeFile&) = delete;

  bool Open(const std::string& path, std::string& error);
  // False once a write has failed; Commit then reports that failure.
  bool Write(const void* data, std::size_t size);
  bool Commit(std::string& error);

 private:
  void Discard();
  bool Fail(int err, std::string& error);

  int m_fd = -1;
  int m_writeError = 0;
  std::string m_path;    // as given, for messages
  std::string m_target;  // the file replaced (a link's target)
  std::string m_dir;
  std::string m_tmp;
};
