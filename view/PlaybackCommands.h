#pragma once
// What the view and the command table ask of playback (implemented in app/
// over the engine of midi/): the Play commands, Stop, the preview of a typed
// note, the MIDI preferences and the exports.
enum class PlayCommand { Song, FromCursor, Selection };

class IPlaybackCommands {
 public:
  virtual ~IPlaybackCommands() = default;
  virtual void Play(PlayCommand command) = 0;
  // Returns at once; the view is idle again when it returns.
  virtual void Stop() = 0;
  // Returns when no worker plays any more (before the document is replaced
  // and before the view goes).
  virtual void StopPlaybackAndWait() = 0;
  // The note at the cursor has just been typed.
  virtual void PreviewEnteredNote() = 0;
  virtual void MidiPreferences() = 0;
  virtual void ExportMidi() = 0;
  virtual void ExportAudio() = 0;
};
