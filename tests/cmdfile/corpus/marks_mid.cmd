INCLUDE,marks_leaf.cmd
