// The edits of a text block's characters and attribute runs. Every run (the
// characters that share one attribute record) is kept unbroken, so that an
// editor may change a record in place once SplitAttrs has made a
// selection's records its own.
#include <algorithm>
#include <vector>

#include "scene/TextAttr.h"
#include "scene/TextBlock.h"
#include "scene/TextChar.h"

namespace {

constexpr unsigned short kReturn = 13;

// The part of start .. start + count - 1 that lies inside 0 .. n - 1, as a
// first position and one past the last; empty when they do not meet.
void clampRange(int start, int count, int n, int* first, int* stop) {
  const long long last = static_cast<long long>(start) + (count > 0 ? count : 0);
  *first = std::max(start, 0);
  *stop = static_cast<int>(std::min<long long>(last, n));
}

}  // namespace

TextAttr* TextBlock::GetAttrOf(int i) const {
  const TextChar* c = getChar(i);
  if (c && c->code == kReturn && i + 1 < chars.count) return GetGenuineAttrOf(i + 1);
  return GetGenuineAttrOf(i);
}

int TextBlock::GetIndexOfAttr(const TextAttr* attr) const {
  for (int k = 0; k < attrs.count; ++k)
    if (attrs.data[k] == attr) return k;
  return 0;
}

int TextBlock::GetKerning(int i) const {
  if (i < 0 || i >= chars.count - 1) return 0;
  const TextAttr* a = GetGenuineAttrOf(i);
  const TextAttr* b = GetGenuineAttrOf(i + 1);
  if (!a || !b || a->fontIndex != b->fontIndex) return 0;
  const uint16_t left = chars.data[i]->code, right = chars.data[i + 1]->code;
  for (int k = 0; k < a->kerningPairs.count; ++k) {
    const KerningPair& pair = a->kerningPairs.data[k];
    if (pair.left == left && pair.right == right) return pair.adjustment;
  }
  return 0;
}

void TextBlock::giveRunACopy(int k, int from, int stop) {
  const int copy = attrs.count;
  AddAttr(new TextAttr(*attrs.data[k]));
  for (int j = from; j < stop && j < chars.count && chars.data[j]->attrIndex == k; ++j) chars.data[j]->attrIndex = copy;
}

bool TextBlock::sharesRecordWithNext(int i) const {
  const TextChar* a = getChar(i);
  const TextChar* b = getChar(i + 1);
  return a && b && a->attrIndex == b->attrIndex && getAttr(a->attrIndex);
}

bool TextBlock::InsertChar(int i, unsigned short code, const TextAttr* attr, bool afterReturn) {
  if (!attr || i < 0 || i > chars.count) return false;
  auto* c = new TextChar;
  c->code = code;
  // The neighbours' own records: one of them is reused only where the new
  // character joins that neighbour's run.
  const TextAttr* prev = GetGenuineAttrOf(i - 1);
  const TextAttr* next = GetGenuineAttrOf(i);
  if (!afterReturn && prev && *prev == *attr) {
    c->attrIndex = chars.data[i - 1]->attrIndex;
  } else if (!afterReturn && next && *next == *attr) {
    c->attrIndex = chars.data[i]->attrIndex;
  } else {
    c->attrIndex = attrs.count;
    AddAttr(new TextAttr(*attr));
    // Inside a run the characters after the new one get a record of their
    // own, so that the run does not continue on both sides of it.
    if (sharesRecordWithNext(i - 1)) giveRunACopy(chars.data[i - 1]->attrIndex, i, chars.count);
  }
  chars.insert(c, i - 1);
  return true;
}

void TextBlock::removeChar(int i) {
  delete chars.data[i];
  chars.del(i, 1, false);
}

void TextBlock::DeleteChar(int i) {
  if (i < 1 || i > chars.count) return;
  removeChar(i - 1);
  RemoveUnusedAttrs();
}

void TextBlock::DeleteSelectionRange(int start, int count) {
  int first = 0, stop = 0;
  clampRange(start, count, chars.count, &first, &stop);
  for (int j = stop - 1; j >= first; --j) removeChar(j);
  RemoveUnusedAttrs();
}

bool TextBlock::DeleteCharIndex(int i) {
  if (getChar(i)) removeChar(i);
  return chars.count == 0;
}

bool TextBlock::ReplaceCharWithEmptySpace(int i) {
  if (TextChar* c = getChar(i)) c->code = 32;
  return chars.count == 0;
}

void TextBlock::RemoveUnusedAttrs() {
  std::vector<bool> inUse(attrs.count, false);
  int marked = 0;
  for (int j = 0; j < chars.count && marked < attrs.count; ++j) {
    const int k = chars.data[j]->attrIndex;
    if (k >= 0 && k < attrs.count && !inUse[k]) {
      inUse[k] = true;
      ++marked;
    }
  }
  for (int k = attrs.count - 1; k >= 0; --k) {
    if (inUse[k]) continue;
    delete attrs.data[k];
    attrs.del(k, 1, false);
    for (int j = 0; j < chars.count; ++j)
      if (chars.data[j]->attrIndex > k) --chars.data[j]->attrIndex;
  }
}

void TextBlock::SplitAttrs(int start, int count) {
  int first = 0, stop = 0;
  clampRange(start, count, chars.count, &first, &stop);
  if (first >= stop) return;
  // Both ends are judged before either changes anything.
  const bool atStart = sharesRecordWithNext(first - 1);
  const bool atEnd = sharesRecordWithNext(stop - 1);
  if (atStart) giveRunACopy(chars.data[first]->attrIndex, first, stop);
  if (atEnd) giveRunACopy(chars.data[stop]->attrIndex, stop, chars.count);
}
