"""Hand-shaped pictures (dinosaurs, body diagrams, landforms, diagrams) built on smooth outlines."""
