// Keeps every library non-empty while a subsystem has no sources yet.
namespace qv { }
