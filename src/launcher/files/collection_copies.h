// The scenario files a collection picker brought into a version directory are copies: the collection
// keeps its own. When a run was cut off before its launch (no crash marker), the copies that a
// collection verifiably holds (a loose file or an archive member of the same size and CRC-32) go at
// the next start, before start-up asks whether to delete leftover scenario files.
#pragma once

void DropCollectionCopies();
