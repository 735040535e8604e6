// Sync settings, secrets loading, login, connection and presence: not built yet.
