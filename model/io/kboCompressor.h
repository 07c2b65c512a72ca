// The bases of the compressor and the crypter through which a report reads
// and writes its files, and the class references that choose them. Each
// reference stays null until an object of some class was created; then
// reports load and save through that class.
#pragma once

#include <QString>
#include <memory>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"

class TkboReport;

class TkboCustomCompressor : public TComponent {
  KBO_CLASS(TkboCustomCompressor, TComponent)
 public:
  explicit TkboCustomCompressor(TComponent* owner) : TComponent(owner) {}
  // Puts back the class that was installed before this object and deletes
  // the temporary file.
  ~TkboCustomCompressor() override;
  // Installs the object's class as kboCompressorClass.
  void AfterConstruction() override;

  // When Source holds compressed data, writes it uncompressed into Stream and
  // answers true; otherwise answers false and leaves Source where it was.
  virtual bool Decompress(TStream& source) = 0;
  // Writes the content of Stream, compressed, to Dest.
  virtual void Compress(TStream& dest) = 0;

  // Makes the working stream: in memory for a template or when the report
  // keeps no file cache, else a new temporary file in the report's TempDir.
  void CreateStream();

  bool IsTemplate() const { return FIsTemplate; }
  void SetIsTemplate(bool value) { FIsTemplate = value; }
  TkboReport* Report() const { return FReport; }
  void SetReport(TkboReport* value) { FReport = value; }
  TStream* Stream() const { return FStream.get(); }
  const QString& TempFile() const { return FTempFile; }
  // The working stream; raises EStreamError before CreateStream.
  TStream& WorkingStream() const;
  const kbo::ClassInfo* OldCompressor() const { return FOldCompressor; }

 private:
  // Frees the working stream and deletes its temporary file.
  void DropStream();

  bool FIsTemplate = false;
  bool FInstalled = false;
  const kbo::ClassInfo* FOldCompressor = nullptr;
  TkboReport* FReport = nullptr;
  kbo::Owned<TStream> FStream;
  QString FTempFile;
};

class TkboCustomCrypter : public TComponent {
  KBO_CLASS(TkboCustomCrypter, TComponent)
 public:
  explicit TkboCustomCrypter(TComponent* owner) : TComponent(owner) {}
  // Installs the object's class as kboCrypterClass, for good.
  void AfterConstruction() override;

  // When Source holds encrypted data, writes it decrypted into Stream and
  // answers true; otherwise false.
  virtual bool Decrypt(TStream& source, const QString& key) = 0;
  // Writes the content of Stream, encrypted with Key, to Dest.
  virtual void Encrypt(TStream& dest, const QString& key) = 0;

  // Makes the working stream in memory.
  void CreateStream();
  TStream* Stream() const { return FStream.get(); }

 private:
  kbo::Owned<TStream> FStream;
};

// The classes reports load and save through; null: plain files.
extern const kbo::ClassInfo* kboCompressorClass;
extern const kbo::ClassInfo* kboCrypterClass;

// An object of the installed class with its working stream made; raises
// when the installed class is of another kind.
kbo::Owned<TkboCustomCompressor> kboCreateCompressor(TkboReport* report, bool isTemplate);
kbo::Owned<TkboCustomCrypter> kboCreateCrypter();

// Whether Source starts as a gzip container (a compressed report) while no
// compressor is installed to read it; Source stays where it was.
bool kboCompressedWithoutCompressor(TStream& source);
