#version 120
// Blurs what lies far in front of or behind the surface at the screen's centre.
uniform sampler2D scene;
uniform sampler2D gBuffer0;
uniform vec4 viewportSize;
varying vec2 uv;

void main()
{
    float focus = texture2D(gBuffer0, vec2(0.5, 0.5)).a;
    float depth = texture2D(gBuffer0, uv).a;
    float blur = clamp(abs(depth - focus) * 6.0, 0.0, 1.0);
    vec2 reach = viewportSize.zw * 2.5 * blur;
    vec3 sum = texture2D(scene, uv).rgb;
    sum += texture2D(scene, uv + vec2(reach.x, 0.0)).rgb;
    sum += texture2D(scene, uv - vec2(reach.x, 0.0)).rgb;
    sum += texture2D(scene, uv + vec2(0.0, reach.y)).rgb;
    sum += texture2D(scene, uv - vec2(0.0, reach.y)).rgb;
    sum += texture2D(scene, uv + reach).rgb;
    sum += texture2D(scene, uv - reach).rgb;
    sum += texture2D(scene, uv + vec2(reach.x, -reach.y)).rgb;
    sum += texture2D(scene, uv + vec2(-reach.x, reach.y)).rgb;
    gl_FragColor = vec4(sum / 9.0, 1.0);
}
