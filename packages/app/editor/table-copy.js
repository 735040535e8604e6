// Copy of selected table cells: not built yet.
