#pragma once

#include <string>

namespace eng {

// The persistent key-value store the game keeps its progress and settings in.
// Values are 32-bit ints, or floats for the few keys that hold one; an absent
// key reads as 0. Changes are buffered and made durable by commit(), which the
// engine calls at the end of every frame and at exit.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool hasKey(const std::string& key) const = 0;
    virtual int getInt(const std::string& key) const = 0;
    virtual float getFloat(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;

    // True when the key holds a float (set through setFloat); for printing.
    virtual bool isFloat(const std::string& key) const = 0;

    // Writes every key changed since the last commit in one transaction. A store may
    // hold the changes back for a frame when its file is busy.
    virtual void commit() = 0;
    // A commit that never holds back: before quitting.
    virtual void flush() { commit(); }

    // Why changes cannot be saved at present (a read-only file, a full disk), in English;
    // empty while saving works (and for a store that keeps nothing by design).
    virtual std::string saveProblem() const { return {}; }
    // The file the store is kept in; empty for none.
    virtual const std::string& path() const {
        static const std::string none;
        return none;
    }
};

} // namespace eng
