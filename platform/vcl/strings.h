// TStrings: a list of single-byte strings (Add, Clear, Count, operator[]), and TStringList, the
// list that keeps its strings in memory. TListBox's Items is a TStrings that lives in the list
// box's window.
#pragma once

#include <string>
#include <vector>

#include "rtl/exceptions.h"
#include "vcl/object.h"

namespace vcl {

class TStrings : public TPersistent {
  VCL_CLASS_INFO()

 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  virtual int Count() const = 0;
  // The string at INDEX; raises EStringListError (an rtl::Exception, "List index out of
  // bounds (N)") outside 0 .. Count()-1.
  virtual std::string Get(int index) const = 0;
  std::string operator[](int index) const { return Get(index); }
  // Appends S and returns its index.
  virtual int Add(const std::string& s) = 0;
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  int IndexOf(const std::string& s) const;
  // Replaces the contents with those of SOURCE.
  void Assign(const TStrings& source);
};

class TStringList : public TStrings {
  VCL_CLASS_INFO()

 public:
  int Count() const override { return int(items_.size()); }
  std::string Get(int index) const override;
  int Add(const std::string& s) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override { items_.clear(); }

 private:
  std::vector<std::string> items_;
};

class EStringListError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

}  // namespace vcl
