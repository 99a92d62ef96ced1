/*
 * Walks a document and writes it as indented JSON, piece by piece, to a sink that the caller
 * supplies. WriteDocumentJson fixes the order of the members and drives a JsonWriter, which adds
 * the punctuation and passes its buffer on when it has grown large enough. The string and file
 * variants run the same walk and differ only in their sink. Song text is turned from Windows-1252
 * into UTF-8 before it is quoted.
 */
#include "model/DocumentDump.h"

#include <cstdio>

#include "model/Cp1252.h"
#include "model/DocumentFile.h"
#include "model/PlektrixDoc.h"

namespace {

// Hands its text to the sink in pieces of about this size, so that a dump
// never has to be held whole.
constexpr std::size_t kPieceBytes = 64 * 1024;

// m_depth and m_first together decide the punctuation. m_first is true just after an opening
// bracket, so the first item gets no comma and an empty array closes as [] on the same line. Each
// Begin call needs its matching End call, or the depth and the brackets go wrong.
class JsonWriter {
 public:
  // The extra 1024 bytes take the text that runs past the piece size before the next Key call
  // flushes; longer text merely grows the buffer.
  explicit JsonWriter(const JsonSink& sink) : m_sink(sink) { m_out.reserve(kPieceBytes + 1024); }

  // Passes on what is left.
  void Finish() {
    if (!m_out.empty()) m_sink(m_out.data(), m_out.size());
    m_out.clear();
  }
  void Raw(char c) { m_out += c; }

  void BeginObject(const char* key = nullptr) { Open(key, '{'); }
  void EndObject() { Close('}'); }
  void BeginArray(const char* key) { Open(key, '['); }
  void EndArray() { Close(']'); }

  void Text(const char* key, const std::string& text1252) {
    Key(key);
    AppendJsonQuoted(m_out, cp1252::ToUtf8(text1252));
  }
  void Number(const char* key, long long v) {
    Key(key);
    m_out += std::to_string(v);
  }
  void Bool(const char* key, bool v) {
    Key(key);
    m_out += v ? "true" : "false";
  }

 private:
  void Open(const char* key, char bracket) {
    Key(key);
    m_out += bracket;
    ++m_depth;
    m_first = true;
  }
  void Close(char bracket) {
    // The depth drops before the line break, so the bracket lines up with the line that opened it.
    // m_first then becomes false because the closed container is itself an item of its parent.
    --m_depth;
    if (!m_first) Newline();
    m_out += bracket;
    m_first = false;
  }
  // Separator, indentation and the key (none inside arrays or at the top).
  void Key(const char* key) {
    // Flushing here, between items, means a piece can exceed the limit by the text added since the
    // last check. A piece may start with a comma, so the sink has to join the pieces in order.
    if (m_out.size() >= kPieceBytes) {
      m_sink(m_out.data(), m_out.size());
      m_out.clear();
    }
    // The outermost object has depth 0 and gets neither comma nor line break, so the output starts
    // with its brace.
    if (m_depth > 0) {
      if (!m_first) m_out += ',';
      Newline();
    }
    m_first = false;
    if (key) {
      AppendJsonQuoted(m_out, key);
      m_out += ": ";
    }
  }
  void Newline() {
    m_out += '\n';
    m_out.append(static_cast<std::size_t>(m_depth) * 2, ' ');
  }

  // Held by reference, so the sink must outlive the writer.
  const JsonSink& m_sink;
  std::string m_out;
  int m_depth = 0;
  bool m_first = true;
};

void Font(JsonWriter& w, const char* key, const LogFont& f) {
  w.BeginObject(key);
  w.Text("face", f.lfFaceName);
  w.Number("height", f.lfHeight);
  w.Number("weight", f.lfWeight);
  w.Bool("italic", f.lfItalic != 0);
  w.EndObject();
}

void Effect(JsonWriter& w, const CEffect& e) {
  w.BeginObject();
  w.Text("class", e.ClassName());
  w.Text("tag", e.GetTag());
  // The value's key follows its kind; an effect of kind None has only class and tag.
  switch (e.GetValueKind()) {
    case CEffect::ValueKind::Text: w.Text("text", e.GetTextValue()); break;
    case CEffect::ValueKind::Direction: w.Number("direction", e.GetNumberValue()); break;
    case CEffect::ValueKind::Tempo: w.Number("tempo", e.GetNumberValue()); break;
    case CEffect::ValueKind::Count: w.Number("count", e.GetNumberValue()); break;
    case CEffect::ValueKind::None: break;
  }
  w.EndObject();
}

}  // namespace

std::string JsonQuote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  AppendJsonQuoted(out, s);
  return out;
}

void AppendJsonQuoted(std::string& out, std::string_view s) {
  out += '"';
  // Runs of characters that need no escape are copied whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

void WriteDocumentJson(const CPlektrixDoc& doc, const JsonSink& sink) {
  JsonWriter w(sink);
  w.BeginObject();
  w.Text("title", doc.m_title);
  w.Text("artist", doc.m_artist);
  w.Text("album", doc.m_album);
  w.Text("writtenBy", doc.m_writtenBy);
  w.Text("transcribedBy", doc.m_transcribedBy);
  w.Text("copyrightYear", doc.m_copyrightYear);
  w.Number("stavesPerPage", doc.m_stavesPerPage);
  w.Number("numStrings", doc.m_numStrings);
  w.Number("positionWidth", doc.m_positionWidth);
  w.Number("staveSpacing", doc.m_staveSpacing);
  w.Number("stringSpacing", doc.m_stringSpacing);
  w.Text("rootNote", doc.m_rootNote);
  w.Bool("customTuning", doc.m_customTuning != 0);

  w.BeginObject("midi");
  w.Number("volume", doc.m_midiVolume);
  w.Number("instrument", doc.m_midiInstrument);
  w.Number("tempo", doc.m_midiTempo);
  w.Bool("ringNotes", doc.m_midiRingNotes != 0);
  w.Number("pan", doc.m_midiPan);
  w.Number("reverb", doc.m_midiReverb);
  w.Number("chorus", doc.m_midiChorus);
  w.EndObject();

  w.BeginObject("fonts");
  Font(w, "tab", doc.m_tabFont);
  Font(w, "title", doc.m_titleFont);
  Font(w, "artist", doc.m_artistFont);
  Font(w, "attributes", doc.m_attributesFont);
  w.EndObject();

  w.BeginArray("strings");
  for (const auto& s : doc.m_song.m_strings) {
    w.BeginObject();
    w.Number("number", s->m_number);
    w.Text("noteName", s->m_noteName);
    w.BeginArray("notes");
    for (const auto& n : s->m_notes) {
      w.BeginObject();
      w.Number("fret", n->m_fret);
      w.Bool("ghost", n->m_ghost != 0);
      w.Number("string", n->m_string);
      w.Number("duration", n->m_duration);
      w.BeginArray("effects");
      for (const auto& e : n->m_effects) Effect(w, *e);
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  w.Raw('\n');
  // Without this the text still in the buffer, which for a small song is the entire dump, would
  // not reach the sink.
  w.Finish();
}

std::string DocumentToJson(const CPlektrixDoc& doc) {
  std::string out;
  WriteDocumentJson(doc, [&out](const char* data, std::size_t size) { out.append(data, size); });
  return out;
}

bool WriteDocumentJsonFile(const CPlektrixDoc& doc, const std::string& path, std::string& error) {
  CSafeFile file;
  if (!file.Open(path, error)) return false;
  WriteDocumentJson(doc, [&file](const char* data, std::size_t size) { file.Write(data, size); });
  // The result is that of the commit, so true is returned only after every piece was handed to the
  // file.
  return file.Commit(error);
}
